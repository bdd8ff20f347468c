// One engine frame with 500 entities, 100 components updating and 50 running tweens.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Task.h"
#include "engine/tween/Tween.h"
#include <benchmark/benchmark.h>

namespace {
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += 1.5f;
        transform().SetLocalRotationZ(angle);
    }
};

struct Blinker : Component {
    // Loops forever; at 60 steps a second a 0.25 s wait puts the flip on about one frame in 15.
    Task Blink() {
        while (true) {
            co_await WaitSeconds{0.25f};
            transform().SetLocalScale(transform().localScale() * -1.0f);
        }
    }
    void Start() override { StartCoroutine(Blink()); }
};

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Entity*> movers;
    // Each root has 9 children, so 50 * 10 = 500 entities; two Spinners a root make the 100
    // updating components, and the first 10 roots add a Blinker.
    for (int i = 0; i < 50; ++i) {
        Entity* root = Entity::Create("root" + std::to_string(i));
        for (int j = 0; j < 9; ++j) {
            Entity* child = Entity::Create("child", root);
            if (j < 2) child->AddComponent<Spinner>();
            if (j == 2 && i < 10) child->AddComponent<Blinker>();
        }
        movers.push_back(root);
    }
    // With 1e9 seconds a leg and endless loops, no tween finishes during the run.
    for (std::size_t i = 0; i < movers.size(); ++i)
        tw::Move(movers[i]->transform(), {10, float(i), 0}, 1e9f)->SetLoops(-1, LoopType::Yoyo);
    // One step before timing keeps first-frame work out of the measured loop.
    engine.Step(1.0f / 60);
    for (auto _ : state) engine.Step(1.0f / 60);
    state.counters["entities"] = 500;
}
BENCHMARK(BM_EngineFrame);
}

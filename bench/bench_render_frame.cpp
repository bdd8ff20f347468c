// A full frame (logic and drawing) of the Battle scene at 540 x 960 in a real window, against an
// empty frame (clear and present) with the same renderer in the same run, and a frame at rest
// (logic and a draw list that shows nothing new, so nothing is drawn). Needs a display:
// run under Xvfb (xvfb-run -s "-screen 0 540x960x24" bench_render_frame) for the OpenGL renderer.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "os/AudioDevice.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "os/Random.h"
#include "platform/sdl/SdlBackend.h"
#include "scenes/BattleScene.h"
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
class NullSink : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

SdlBackend* Backend() {
    static SdlBackend* backend = [] {
        auto* b = new SdlBackend();
        SdlOptions o;
        o.headless = false;
        o.vsync = false;   // measure the work, not the display's refresh
        if (!b->Init(o)) {
            std::fprintf(stderr, "no window: %s\n", b->LastError().c_str());
            std::exit(1);
        }
        return b;
    }();
    return backend;
}

// Runs `frame` on the Battle scene in the window, settled first (two seconds).
template <class Frame> void OnBattle(benchmark::State& state, Frame frame) {
    static NullSink quiet;
    Log::SetSink(&quiet);
    SilentAudio audio;
    AudioDevice::Install(&audio);
    Random::Seed(1);
    Prefs::Install(std::make_unique<MemoryPrefs>());
    Prefs::SetInt("Setting_KeyPlayCount", 5);
    Engine engine;   // the backend reports the window's size to the engine in force
    SdlBackend* b = Backend();
    b->PumpEvents(engine);
    Screen::SetSize(540, 960);
    RegisterScenes(engine);
    engine.LoadSceneNow("Boot");
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
    b->RequestRedraw();
    b->Render(engine);
    for (auto _ : state) frame(engine, *b);
    AudioDevice::Install(nullptr);
    Log::SetSink(nullptr);
}

void BM_FullFrame(benchmark::State& state) {
    OnBattle(state, [](Engine& engine, SdlBackend& b) {
        engine.Step(1.0f / 60);
        b.RequestRedraw();   // drawn whether or not anything changed
        b.Render(engine);
    });
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_RestFrame(benchmark::State& state) {
    uint64_t drawn = 0;
    OnBattle(state, [&](Engine& engine, SdlBackend& b) {
        engine.Step(1.0f / 60);
        drawn += b.Render(engine) ? 1 : 0;
    });
    state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_RestFrame)->Unit(benchmark::kMicrosecond)->MinTime(1);

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    SdlBackend* b = Backend();
    Screen::SetSize(540, 960);
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        b->RequestRedraw();
        b->Render(engine);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2);
}

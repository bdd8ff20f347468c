#include "services/GameCtrl.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "platform/Clock.h"
#include <chrono>
#include <cmath>
#include <thread>

GameCtrl* GameCtrl::Instance = nullptr;

void GameCtrl::Awake() { Instance = this; }

void GameCtrl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

namespace {
// Counts a tracked task down when its frame goes, whether it ended or its host stopped it.
struct TrackedGuard {
    int* count;
    ~TrackedGuard() { --*count; }
};
}

Task GameCtrl::Tracked(Task inner) {
    ++tracked;
    TrackedGuard guard{&tracked};
    co_await inner;
}

uint64_t GameCtrl::StartTracked(Task task) {
    if (!entity().activeInHierarchy()) return 0;
    return StartCoroutine(Tracked(std::move(task)));
}

void GameCtrl::FlushBeforeExit(Engine& engine, const std::function<void(float)>& waitFrame) {
    const auto pending = [] { return Instance && Instance->TrackedCount() > 0; };
    if (!pending()) return;
    const int maxFrames = static_cast<int>(std::lround(FlushSeconds / FlushFrameSeconds));
    const int64_t start = Clock::UtcNowTicks();
    const int64_t limit = static_cast<int64_t>(FlushSeconds * Clock::TicksPerSecond);
    for (int frame = 0; frame < maxFrames && pending(); ++frame) {
        if (waitFrame) waitFrame(FlushFrameSeconds);
        else std::this_thread::sleep_for(std::chrono::duration<float>(FlushFrameSeconds));
        engine.Step(FlushFrameSeconds);
        if (Clock::UtcNowTicks() - start >= limit) break;
    }
}

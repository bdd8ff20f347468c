// Whole autoplayed games headless: frames and games per second on one core, and the heap
// allocations per move once the pools and tween storage have warmed up.
#include "board/BattleCtrl.h"
#include "board/GameSate.h"
#include "driver/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "os/AudioDevice.h"
#include "os/Clock.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "os/Random.h"
#include "scenes/BattleScene.h"
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <sstream>

namespace {
std::atomic<uint64_t> allocations{0};

class NullSink : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

struct Game {
    NullSink quiet;
    SilentAudio audio;
    std::ostringstream lines;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AutoPlayer> bot;
    explicit Game(uint64_t seed) {
        Log::SetSink(&quiet);
        AudioDevice::Install(&audio);
        Random::Seed(seed);
        Clock::Fix(Clock::TicksFromUtc(2026, 1, 1, 0, 0, 0));
        Prefs::Install(std::make_unique<MemoryPrefs>());
        Prefs::SetInt("Setting_KeyPlayCount", 5);   // no tutorial
        engine = std::make_unique<Engine>();
        Screen::SetSize(540, 960);
        RegisterScenes(*engine);
        engine->LoadSceneNow("Boot");
        bot = std::make_unique<AutoPlayer>(0, lines);
    }
    ~Game() {
        bot.reset();
        engine.reset();
        AudioDevice::Install(nullptr);
        Log::SetSink(nullptr);
        Clock::Unfix();
    }
    void Frame() {
        bot->BeforeFrame();
        engine->Step(1.0f / 60);
    }
};

void BM_AutoplayFrames(benchmark::State& state) {
    Game g(1);
    uint64_t frames = 0;
    for (auto _ : state) {
        g.Frame();
        ++frames;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["games"] = g.bot->GamesEnded();
    state.counters["games_per_s"] = benchmark::Counter(g.bot->GamesEnded(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayFrames)->Iterations(200000)->Unit(benchmark::kMicrosecond);

// A frame belongs to a move when, before or after it, a chain is being drawn or the board is
// processing one: from the frame the bot presses until the board waits for input again, or
// until a board without moves turns to its game-over path.
bool InMove() {
    const BattleCtrl* b = BattleCtrl::Instance;
    if (!b) return false;
    const GameSate state = b->GetGameState();
    return state == GameSate::ProcessingInput || (state == GameSate::WaittingInput && !b->GetConnectedBlocks().empty());
}

// Heap allocations over 1000 moves after a warm-up of 200 moves. `allocs_per_move` counts the
// frames of the moves themselves; `allocs_per_move_all_frames` every frame but those that load a
// new game scene, so game overs, their menus, restarts and the bot's own lines are in it too.
void BM_AllocationsPerMove(benchmark::State& state) {
    for (auto _ : state) {
        Game g(2);
        auto moves = [&] { return BattleCtrl::Instance ? BattleCtrl::Instance->GetMoveCount() : 0; };
        int done = 0, last = moves();
        uint64_t inMoves = 0, allFrames = 0;
        const int warmup = 200, measured = 1000;
        while (done < warmup + measured) {
            const bool moving = InMove();
            const uint64_t before = allocations.load();
            const uint64_t loads = g.engine->SceneLoadCount();
            g.Frame();
            const uint64_t used = allocations.load() - before;
            const int now = moves();
            const bool sceneLoad = g.engine->SceneLoadCount() != loads;
            if (done >= warmup && !sceneLoad) {
                allFrames += used;
                if (moving || InMove()) inMoves += used;
            }
            if (now > last) done += now - last;
            last = now;
        }
        state.counters["allocs_per_move"] = static_cast<double>(inMoves) / measured;
        state.counters["allocs_per_move_all_frames"] = static_cast<double>(allFrames) / measured;
    }
}
BENCHMARK(BM_AllocationsPerMove)->Iterations(1)->Unit(benchmark::kMillisecond);
}

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The windowed loop on a fake clock, drawing with the real (headless) backend: a board at rest
// is drawn once and the loop sleeps between steps; tweens, frame tasks, the continue countdown
// and the video's countdown keep their exact timing whether frames are drawn or skipped; input
// wakes the loop at once; the background steps slowly and draws nothing.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/WindowLoop.h"
#include "services/SimulatedAdOverlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Width = 270, Height = 480;
constexpr double Refresh = 1.0 / 60;

SceneHarness::Options SmallScreen() {
    SceneHarness::Options o;
    o.screenWidth = Width;
    o.screenHeight = Height;
    return o;
}

// A window whose clock moves only when the loop waits, with input scheduled at given times.
class FakeWindow : public FrameHost {
public:
    explicit FakeWindow(SdlBackend& backend) : backend(backend) {}

    struct Scheduled {
        double at;
        std::function<void()> queue;   // puts the input on the engine's queue
        bool urgent;                   // a press or a release rather than a move
    };
    void Schedule(double at, std::function<void()> queue, bool urgent = true) {
        scheduled.push_back({at, std::move(queue), urgent});
    }

    double Now() override { return now; }
    void WaitForEvent(double seconds) override {
        ++waits;
        EXPECT_GT(seconds, 0) << "a wait of nothing is a spin";
        double until = now + std::max(seconds, 0.001);
        for (const Scheduled& s : scheduled) until = std::min(until, std::max(now, s.at));
        now = until;
    }
    Pumped Pump(Engine&) override {
        ++pumps;
        bool urgent = false;
        for (auto it = scheduled.begin(); it != scheduled.end();) {
            if (it->at > now) { ++it; continue; }
            it->queue();
            urgent = urgent || it->urgent;
            it = scheduled.erase(it);
        }
        return urgent ? Pumped::Input : Pumped::Nothing;
    }
    bool InBackground() const override { return background; }
    double RefreshInterval() override { return Refresh; }
    bool Render(Engine& engine) override {
        if (drawEveryFrame) backend.RequestRedraw();
        return backend.Render(engine);
    }

    SdlBackend& backend;
    double now = 100;   // any start will do
    bool background = false;
    bool drawEveryFrame = false;
    int waits = 0, pumps = 0;
    std::vector<Scheduled> scheduled;
};

// A settled board (not the first play, so no tutorial), a headless backend drawing it, and the
// windowed loop on the fake clock.
class WindowLoopTest : public ::testing::Test {
protected:
    WindowLoopTest() : h(SmallScreen()) {
        SdlOptions o;
        o.headless = true;
        o.width = Width;
        o.height = Height;
        initialised = backend.Init(o);
    }
    void SetUp() override { ASSERT_TRUE(initialised) << backend.LastError(); }

    struct Run {
        int steps = 0;
        uint64_t drawn = 0;
        std::optional<double> doneAt;   // game time of the first step after which `done` held
        std::optional<uint64_t> doneFrame;
    };
    // Runs the loop for `seconds` of fake time or until `done` holds.
    Run RunFor(double seconds, const std::function<bool()>& done = {}) {
        Run r;
        const uint64_t drawnBefore = backend.PresentCount();
        const double end = window.now + seconds;
        while (window.now < end) {
            const auto step = loop.Next(h.GetEngine());
            if (!step) break;
            h.GetEngine().Step(step->dt, step->realDt);
            stepDts.push_back(step->dt);
            ++r.steps;
            loop.Draw(h.GetEngine());
            if (done && done()) {
                r.doneAt = Time::time();
                r.doneFrame = Time::frameCount();
                break;
            }
        }
        r.drawn = backend.PresentCount() - drawnBefore;
        return r;
    }

    SceneHarness h;
    SdlBackend backend;
    bool initialised = false;
    FakeWindow window{backend};
    WindowLoop loop{window};
    std::vector<float> stepDts;
};

}  // namespace

TEST_F(WindowLoopTest, ABoardAtRestIsDrawnOnceAndTheLoopSleepsBetweenSteps) {
    h.StepSeconds(3);   // the blocks have fallen in
    const Run r = RunFor(5);
    EXPECT_NEAR(r.steps, 300, 2) << "logic steps on time, 60 a second";
    EXPECT_EQ(r.drawn, 1u) << "nothing on screen changes";
    EXPECT_LE(window.waits, r.steps + 1) << "one sleep per step, no spinning";
    EXPECT_LE(window.pumps, 2 * r.steps + 2);
    for (float dt : stepDts) EXPECT_FLOAT_EQ(dt, static_cast<float>(Refresh));
}

// Each case runs the same way three times: stepped as the tests and headless runs step (fixed
// frames, no drawing), through the loop skipping unchanged frames, and through the loop
// drawing every frame. All three must reach the same moment in the same frame.
namespace {
struct Waiter : Component {
    std::optional<double> resumedAt;
    Task Wait(float seconds) {
        co_await WaitSeconds{seconds};
        resumedAt = Time::time();
    }
};

struct TimingCase {
    const char* what;
    std::function<void(SceneHarness&)> begin;   // after the board is up, with fixed frames
    std::function<bool(SceneHarness&)> done;
    bool still = true;   // the screen holds still for a while on the way (the video never does)
};

std::vector<TimingCase> TimingCases() {
    static bool tweenDone;
    return {
        {"a tween after a second at rest",
         [](SceneHarness& h) {
             tweenDone = false;
             Entity* pause = h.Find("PauseButton");
             tw::Scale(pause->transform(), 1.0f, 0.4f)->SetDelay(1.25f)->OnComplete([] { tweenDone = true; });
         },
         [](SceneHarness&) { return tweenDone; }},
        {"a frame task waiting 2.5 s",
         [](SceneHarness& h) {
             Waiter* w;
             {
                 Engine::BuildScope scope;
                 w = Entity::Create("Waiter")->AddComponent<Waiter>();
             }
             w->StartCoroutine(w->Wait(2.5f));
         },
         [](SceneHarness& h) {
             Entity* e = h.Find("Waiter");
             return e && e->GetComponent<Waiter>()->resumedAt.has_value();
         }},
        {"the continue countdown",
         [](SceneHarness& h) {
             h.SetBoard(TestBoards::LastMoveWithContinue());
             h.Chain({{4, 0}, {4, 1}});
         },
         [](SceneHarness& h) { return h.IsActive("MenuGameOver"); }},
        {"the video's countdown",
         [](SceneHarness& h) {
             h.SetBoard(TestBoards::LastMoveWithContinue());
             h.Chain({{4, 0}, {4, 1}});
             ASSERT_TRUE(h.StepUntil([&] { return MenuCtrl::Instance->menuContinue->withAdsBtn->activeInHierarchy(); }, 5));
             ASSERT_TRUE(h.Click("WatchVideoButton"));
             ASSERT_TRUE(h.IsActive(SimulatedAdOverlay::RootName));
         },
         [](SceneHarness& h) { return h.Board().DidUseContinue(); }, false},
    };
}
}  // namespace

class WindowLoopTiming : public ::testing::TestWithParam<int> {};

TEST_P(WindowLoopTiming, KeepsItsExactTimingAcrossSkippedDraws) {
    const TimingCase c = TimingCases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.what);
    constexpr double Limit = 20;

    std::optional<uint64_t> fixedFrame;
    std::optional<double> fixedTime;
    {
        SceneHarness h(SmallScreen());
        c.begin(h);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(h.StepUntil([&] { return c.done(h); }, static_cast<float>(Limit)));
        fixedFrame = Time::frameCount();
        fixedTime = Time::time();
    }
    std::vector<uint64_t> drawn;
    for (bool drawEveryFrame : {false, true}) {
        SCOPED_TRACE(drawEveryFrame ? "drawing every frame" : "skipping unchanged frames");
        SceneHarness h(SmallScreen());
        SdlBackend backend;
        SdlOptions o;
        o.headless = true;
        o.width = Width;
        o.height = Height;
        ASSERT_TRUE(backend.Init(o)) << backend.LastError();
        FakeWindow window(backend);
        window.drawEveryFrame = drawEveryFrame;
        WindowLoop loop(window);
        c.begin(h);
        ASSERT_FALSE(HasFatalFailure());
        bool reached = false;
        for (int i = 0; i < static_cast<int>(Limit * 60) && !reached; ++i) {
            const auto step = loop.Next(h.GetEngine());
            ASSERT_TRUE(step);
            h.GetEngine().Step(step->dt, step->realDt);
            loop.Draw(h.GetEngine());
            reached = c.done(h);
        }
        ASSERT_TRUE(reached);
        EXPECT_EQ(Time::frameCount(), *fixedFrame);
        EXPECT_DOUBLE_EQ(Time::time(), *fixedTime);
        drawn.push_back(backend.PresentCount());
    }
    if (c.still) EXPECT_LT(drawn[0], drawn[1]) << "the skipping run did skip frames";
    else EXPECT_LE(drawn[0], drawn[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowLoopTiming, ::testing::Range(0, 4));

TEST_F(WindowLoopTest, APressWakesTheLoopAndIsSeenInTheStepItWakes) {
    RunFor(1);
    // The press comes 5 ms after a step, long before the next one is due.
    const double stepAt = window.now;
    const Vector2 cell = h.CellScreenPoint(0, 0);
    window.Schedule(stepAt + 0.005, [cell] { Input::QueuePress(cell); });
    const auto step = loop.Next(h.GetEngine());
    ASSERT_TRUE(step);
    EXPECT_NEAR(window.now - stepAt, 0.005, 1e-9) << "woken by the press, not by the timer";
    EXPECT_NEAR(step->realDt, 0.005, 1e-6);
    h.GetEngine().Step(step->dt, step->realDt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the step the press woke sees it";
    // The cadence starts again from the press.
    const auto next = loop.Next(h.GetEngine());
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->realDt, Refresh, 1e-6);
}

TEST_F(WindowLoopTest, PointerMovesAloneWaitForTheNextStep) {
    RunFor(1);
    const double stepAt = window.now;
    window.Schedule(stepAt + 0.005, [] { Input::QueueMove({10, 10}); }, false);
    const auto step = loop.Next(h.GetEngine());
    ASSERT_TRUE(step);
    EXPECT_NEAR(window.now - stepAt, Refresh, 1e-6);
}

TEST_F(WindowLoopTest, InTheBackgroundTheGameStepsTenTimesASecondAndDrawsNothing) {
    RunFor(0.5);
    window.background = true;
    h.SetBoard(TestBoards::Playable());   // a change on screen that nobody sees yet
    const Run hidden = RunFor(3);
    EXPECT_NEAR(hidden.steps, 30, 1);
    EXPECT_EQ(hidden.drawn, 0u);
    EXPECT_FLOAT_EQ(stepDts.back(), static_cast<float>(WindowLoop::BackgroundInterval));
    window.background = false;
    const Run back = RunFor(0.5);
    EXPECT_EQ(back.drawn, 1u) << "the changed board is drawn on coming back";
}

// The real backend: window events that change what is on screen ask for a redraw; others not.
TEST_F(WindowLoopTest, ExposureResizeAndFocusRedrawAnUnchangedFrame) {
    struct Case { Uint8 event; bool redraws; };
    const Case cases[] = {{SDL_WINDOWEVENT_EXPOSED, true},      {SDL_WINDOWEVENT_SIZE_CHANGED, true},
                          {SDL_WINDOWEVENT_RESIZED, true},      {SDL_WINDOWEVENT_FOCUS_GAINED, true},
                          {SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_MOVED, false},
                          {SDL_WINDOWEVENT_ENTER, false}};
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_TRUE(backend.Render(h.GetEngine()));
    EXPECT_FALSE(backend.Render(h.GetEngine()));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        EXPECT_EQ(backend.Pump(h.GetEngine()), c.redraws ? FrameHost::Pumped::Input : FrameHost::Pumped::Nothing);
        EXPECT_EQ(backend.Render(h.GetEngine()), c.redraws);
        EXPECT_FALSE(backend.Render(h.GetEngine()));
    }
    backend.RequestRedraw();
    EXPECT_TRUE(backend.Render(h.GetEngine())) << "a redraw asked for by the app";
}

// The real wait returns as soon as an event is queued, not when its time is up.
TEST_F(WindowLoopTest, TheBackendsWaitEndsWhenAnEventArrives) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    const auto start = std::chrono::steady_clock::now();
    backend.WaitForEvent(30);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(backend.Pump(h.GetEngine()), FrameHost::Pumped::Input);
}

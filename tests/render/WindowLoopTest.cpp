// The windowed loop on a fake clock, drawing with the real (headless) backend: a board at rest
// is drawn once and the loop sleeps until an event, taking no steps; tweens, frame tasks, the
// continue countdown and the video's countdown end at the same time and frame whether the loop
// stepped every refresh or slept, and whether frames are drawn or skipped; a looping animation
// keeps the loop stepping; input wakes the loop at once; the background draws nothing.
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
#include "util/Scaler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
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

struct Waiter : Component {
    std::optional<double> resumedAt;
    Task Wait(float seconds) {
        co_await WaitSeconds{seconds};
        resumedAt = Time::time();
    }
};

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
        if (seconds == Forever) ++forever;
        double until = std::min(now + std::max(seconds, 0.001), horizon);
        for (const Scheduled& s : scheduled) until = std::min(until, std::max(now, s.at));
        // A wait for an event that will never come within the run ends it, as closing would.
        if (until <= now) stuck = true;
        now = until;
    }
    Pumped Pump(Engine&) override {
        ++pumps;
        if (stuck) {
            stuck = false;
            return Pumped::Quit;
        }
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
    int waits = 0, pumps = 0, forever = 0;
    double horizon = std::numeric_limits<double>::infinity();   // the fake clock stops here
    bool stuck = false;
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
        window.horizon = end;
        while (window.now < end) {
            const auto step = loop.Next(h.GetEngine());
            if (!step) break;
            h.GetEngine().Step(step->dt, step->realDt, step->skipped, step->skippedDt);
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

TEST_F(WindowLoopTest, ABoardAtRestIsDrawnOnceAndThenTheLoopSleepsUntilAnEvent) {
    h.StepSeconds(3);   // the blocks have fallen in
    const Run r = RunFor(5);
    EXPECT_EQ(r.steps, 1) << "the first frame, then nothing is due";
    EXPECT_EQ(r.drawn, 1u);
    EXPECT_EQ(window.forever, window.waits) << "every sleep is one for good";
}

// A pulsing control is an animation without end: the loop steps it every refresh.
TEST_F(WindowLoopTest, ALoopingAnimationKeepsTheLoopSteppingEveryRefresh) {
    h.StepSeconds(3);
    Scaler* pulse;
    {
        Engine::BuildScope scope;
        pulse = Entity::Create("Pulse")->AddComponent<Scaler>();
        pulse->toScale = {1.2f, 1.2f, 1};
    }
    const Run r = RunFor(2);
    EXPECT_NEAR(r.steps, 120, 2);
    EXPECT_EQ(window.forever, 0);
    pulse->SetEnableAnimate(false);
    const Run stopped = RunFor(2);
    EXPECT_LE(stopped.steps, 1) << "a stopped pulse asks for nothing";
}

// Each case runs the same way three times: stepped as the tests and headless runs step (fixed
// frames, no drawing), through the loop skipping unchanged frames, and through the loop
// drawing every frame; the loop sleeps where nothing is due. All three must reach the same
// moment in the same frame.
namespace {

struct TimingCase {
    const char* what;
    std::function<void(SceneHarness&)> begin;   // after the board is up, with fixed frames
    std::function<bool(SceneHarness&)> done;
    bool still = true;   // the screen holds still for a while on the way (the video never does)
    bool rests = true;   // nothing is due for a while (the countdowns' rings move every frame)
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
         [](SceneHarness& h) { return h.IsActive("MenuGameOver"); }, true, false},
        {"the video's countdown",
         [](SceneHarness& h) {
             h.SetBoard(TestBoards::LastMoveWithContinue());
             h.Chain({{4, 0}, {4, 1}});
             ASSERT_TRUE(h.StepUntil([&] { return MenuCtrl::Instance->menuContinue->withAdsBtn->activeInHierarchy(); }, 5));
             ASSERT_TRUE(h.Click("WatchVideoButton"));
             ASSERT_TRUE(h.IsActive(SimulatedAdOverlay::RootName));
         },
         [](SceneHarness& h) { return h.Board().DidUseContinue(); }, false, false},
    };
}
}  // namespace

class WindowLoopTiming : public ::testing::TestWithParam<int> {};

TEST_P(WindowLoopTiming, KeepsItsExactTimingAcrossSkippedDraws) {
    const TimingCase c = TimingCases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.what);
    constexpr double Limit = 20;

    std::optional<uint64_t> fixedFrame;
    uint64_t fixedSteps = 0;
    std::optional<double> fixedTime;
    {
        SceneHarness h(SmallScreen());
        c.begin(h);
        ASSERT_FALSE(HasFatalFailure());
        const uint64_t before = Time::frameCount();
        ASSERT_TRUE(h.StepUntil([&] { return c.done(h); }, static_cast<float>(Limit)));
        fixedSteps = Time::frameCount() - before;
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
        window.horizon = window.now + Limit;
        c.begin(h);
        ASSERT_FALSE(HasFatalFailure());
        const uint64_t before = Time::frameCount();
        uint64_t steps = 0;
        bool reached = false;
        for (int i = 0; i < static_cast<int>(Limit * 60) && !reached; ++i) {
            const auto step = loop.Next(h.GetEngine());
            ASSERT_TRUE(step);
            ++steps;
            h.GetEngine().Step(step->dt, step->realDt, step->skipped, step->skippedDt);
            loop.Draw(h.GetEngine());
            reached = c.done(h);
        }
        ASSERT_TRUE(reached);
        EXPECT_EQ(Time::frameCount(), *fixedFrame);
        EXPECT_DOUBLE_EQ(Time::time(), *fixedTime);
        EXPECT_EQ(Time::frameCount() - before, fixedSteps);
        if (c.rests) EXPECT_LT(steps, fixedSteps / 2) << "the loop slept where nothing was due";
        else EXPECT_LE(steps, fixedSteps);
        drawn.push_back(backend.PresentCount());
    }
    if (c.still) EXPECT_LT(drawn[0], drawn[1]) << "the skipping run did skip frames";
    else EXPECT_LE(drawn[0], drawn[1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowLoopTiming, ::testing::Range(0, 4));

// After a rest the game's clock has followed real time exactly, and the refreshes slept
// through count as frames, as if each had been stepped.
TEST_F(WindowLoopTest, APressWakesTheLoopAtOnceAndTheStepCoversTheRest) {
    h.StepSeconds(3);
    RunFor(1);
    window.horizon = std::numeric_limits<double>::infinity();
    const double restFrom = Time::time();
    const uint64_t restFrame = Time::frameCount();
    const double pressAt = window.now + 0.505;   // 1.505 s after the one step of the run
    const Vector2 cell = h.CellScreenPoint(0, 0);
    window.Schedule(pressAt, [cell] { Input::QueuePress(cell); });
    const auto step = loop.Next(h.GetEngine());
    ASSERT_TRUE(step);
    EXPECT_DOUBLE_EQ(window.now, pressAt) << "woken by the press, not by a timer";
    EXPECT_EQ(step->skipped, 90u) << "the refreshes slept through";
    EXPECT_NEAR(step->dt, 0.005, 1e-6) << "the frame's own part";
    h.GetEngine().Step(step->dt, step->realDt, step->skipped, step->skippedDt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the step the press woke sees it";
    EXPECT_NEAR(Time::time() - restFrom, 1.505, 1e-5);
    EXPECT_NEAR(Time::deltaTime(), 1.505, 1e-5) << "an Update counting time sees the whole rest";
    EXPECT_EQ(Time::frameCount() - restFrame, 91u);
    // The cadence starts again from the press; a pressed cell is no rest.
    const auto next = loop.Next(h.GetEngine());
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->realDt, Refresh, 1e-6);
    EXPECT_EQ(next->skipped, 0u);
}

// A signal during a rest is no event: the loop still ends on the stop flag it was given, at the
// backend's next look (SdlBackend wakes at least once a second for it).
TEST_F(WindowLoopTest, AStopFlagEndsARest) {
    h.StepSeconds(3);
    std::atomic<bool> stop{false};
    loop.StopWhen(&stop);
    ASSERT_TRUE(loop.Next(h.GetEngine()));   // the first frame
    window.Schedule(window.now + 30, [&stop] { stop = true; }, false);   // no input, only the flag
    EXPECT_FALSE(loop.Next(h.GetEngine()));
    EXPECT_NEAR(window.now, 130, 1) << "it rested until then";
}

// A machine that stalls while the game is busy does not jump the game ahead.
TEST_F(WindowLoopTest, AStallWhileBusyIsClampedNotCaughtUp) {
    window.drawEveryFrame = true;
    const Vector2 cell = h.CellScreenPoint(0, 0);
    Input::QueuePress(cell);   // queued input: the next refresh is due
    loop.Next(h.GetEngine());
    Input::QueuePress(cell);
    window.now += 0.75;
    const auto step = loop.Next(h.GetEngine());
    ASSERT_TRUE(step);
    EXPECT_EQ(step->skipped, 0u);
    EXPECT_FLOAT_EQ(step->dt, WindowLoop::LongestStep);
}

// A move wakes a resting loop; while the game is busy, moves alone wait for the next refresh.
TEST_F(WindowLoopTest, PointerMovesWakeARestButWaitForTheRefreshWhenBusy) {
    h.StepSeconds(3);
    RunFor(1);
    window.horizon = std::numeric_limits<double>::infinity();
    const double restEnd = window.now;
    window.Schedule(restEnd + 0.3, [] { Input::QueueMove({10, 10}); }, false);
    auto step = loop.Next(h.GetEngine());
    ASSERT_TRUE(step);
    EXPECT_NEAR(window.now - restEnd, 0.3, 1e-9);
    h.GetEngine().Step(step->dt, step->realDt, step->skipped, step->skippedDt);
    Input::QueuePress(h.CellScreenPoint(0, 0));
    step = loop.Next(h.GetEngine());
    ASSERT_TRUE(step);
    h.GetEngine().Step(step->dt, step->realDt, step->skipped, step->skippedDt);
    const double stepAt = window.now;
    window.Schedule(stepAt + 0.005, [] { Input::QueueMove({12, 12}); }, false);
    step = loop.Next(h.GetEngine());
    ASSERT_TRUE(step);
    EXPECT_NEAR(window.now - stepAt, Refresh, 1e-6);
}

TEST_F(WindowLoopTest, InTheBackgroundTheGameRestsStepsWhatIsDueAndDrawsNothing) {
    h.StepSeconds(3);
    RunFor(0.5);
    window.background = true;
    h.SetBoard(TestBoards::Playable());   // a change on screen that nobody sees yet
    Waiter* w;
    {
        Engine::BuildScope scope;
        w = Entity::Create("Waiter")->AddComponent<Waiter>();
    }
    const double from = Time::time();
    w->StartCoroutine(w->Wait(1.0f));
    const Run hidden = RunFor(3);
    EXPECT_LE(hidden.steps, 2) << "one for the wait, perhaps one for the cadence to settle";
    EXPECT_EQ(hidden.drawn, 0u);
    ASSERT_TRUE(w->resumedAt);
    EXPECT_GE(*w->resumedAt - from, 1.0 - 1e-6);
    EXPECT_LT(*w->resumedAt - from, 1.0 + WindowLoop::BackgroundInterval + 1e-6);
    window.background = false;
    window.Schedule(window.now, [] {});   // the window shown again: an event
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

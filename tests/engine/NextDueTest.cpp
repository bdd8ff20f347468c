// When the engine next has work, as a window at rest asks after each step; and skipped frames
// move the clock exactly as stepping them would have.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace {
constexpr float Dt = 1.0f / 60;
constexpr double Never = Engine::NeverDue;

struct Host : Component {
    // Empty until the wait in Game is over, which keeps "not resumed yet" distinct from a resume
    // at time 0.
    std::optional<double> resumedAt;
    Task Game(float s) {
        co_await WaitSeconds{s};
        resumedAt = Time::time();
    }
    Task Real(float s) { co_await WaitRealSeconds{s}; }
    Task Frames() {
        while (true) co_await NextFrame{};
    }
};

// A component with a timer of its own, as a looping animation or a polled SDK has.
struct Ticker : Component {
    // A fixed answer that does not count down, which is why a case that steps once after setting
    // 0.4 still expects 0.4.
    double dueIn = 0;
    Ticker() { reportsDue = true; }
    double UpdateDueIn() const override { return dueIn; }
};

struct Case {
    const char* what;
    // Puts exactly one situation in front of the engine, on top of the idle host.
    std::function<void(Host&)> set;   // after one step, on an engine with one started host
    // Game-time waits are converted with the time scale: 2 s at half speed are 2 / 0.5 = 4 real
    // seconds, and at scale 0 they never come due.
    double dueIn;                     // real seconds
};

class NextDue : public ::testing::TestWithParam<Case> {};

TEST_P(NextDue, IsTheSoonestThingWaiting) {
    const Case& c = GetParam();
    // Each case has its own engine, since the cases leave tasks, tweens and a changed time scale
    // behind that the following ones do not expect.
    Engine engine;
    Host* host = Entity::Create("host")->AddComponent<Host>();
    engine.Step(Dt);
    // By now the host has been started. A component that has yet to start makes the engine due at
    // once, so without the steps before it the baseline check below would see 0.
    engine.Step(Dt);
    EXPECT_EQ(engine.RealSecondsToNextDue(), Never) << "a started host alone asks for nothing";
    c.set(*host);
    const double due = engine.RealSecondsToNextDue();
    // Never is a marker and is compared exactly. The others pass through float seconds and frame
    // steps, so they get a small tolerance.
    if (c.dueIn >= Never) EXPECT_EQ(due, Never);
    else EXPECT_NEAR(due, c.dueIn, 1e-4);
}

const Case Cases[] = {
    {"a task waiting 2 s", [](Host& h) { h.StartCoroutine(h.Game(2)); }, 2},
    {"the same at half speed", [](Host& h) { Time::SetTimeScale(0.5f); h.StartCoroutine(h.Game(2)); }, 4},
    {"the same with game time stopped", [](Host& h) { Time::SetTimeScale(0); h.StartCoroutine(h.Game(2)); }, Never},
    {"a real-time wait with game time stopped", [](Host& h) { Time::SetTimeScale(0); h.StartCoroutine(h.Real(1.5f)); }, 1.5},
    {"the soonest of two waits", [](Host& h) { h.StartCoroutine(h.Game(3)); h.StartCoroutine(h.Real(0.75f)); }, 0.75},
    {"a task waiting for the next frame", [](Host& h) { h.StartCoroutine(h.Frames()); }, 0},
    {"a tween waiting out its delay", [](Host& h) { tw::Scale(h.transform(), 2, 0.5f)->SetDelay(1.25f); }, 1.25},
    {"a real-time tween's delay, game time stopped",
     [](Host& h) { Time::SetTimeScale(0); tw::Scale(h.transform(), 2, 0.5f)->SetDelay(1)->SetUpdate(true); }, 1},
    {"a tween playing", [](Host& h) { tw::Scale(h.transform(), 2, 0.5f); }, 0},
    {"a sound played later", [](Host&) { Engine::Current().PlayDelayed("click", 1, 0.7f); }, 0.7},
    {"queued input", [](Host&) { Input::QueueMove({1, 1}); }, 0},
    {"a scene to load", [](Host&) { Engine::Current().LoadScene("Next"); }, 0},
    {"a component's own timer",
     [](Host&) {
         Entity::Create("t")->AddComponent<Ticker>()->dueIn = 0.4;
         // The timer counts only once its component has started. Before that the answer would be
         // 0, as the last case shows.
         Engine::Current().Step(Dt);   // started
     },
     0.4},
    {"a component's timer, its entity inactive",
     [](Host&) {
         Entity* e = Entity::Create("t");
         e->AddComponent<Ticker>()->dueIn = 0.4;
         Engine::Current().Step(Dt);
         // Switched off after it has started, so its timer did count up to here and has to drop
         // out.
         e->SetActive(false);
     },
     Never},
    {"a destroyed component's timer",
     [](Host&) {
         Entity* e = Entity::Create("t");
         e->AddComponent<Ticker>()->dueIn = 0.4;
         Engine::Current().Step(Dt);
         Entity::Destroy(e);
         // Destroy takes effect at the end of a frame, so one more step is needed before the timer
         // is really gone.
         Engine::Current().Step(Dt);
     },
     Never},
    {"a component that has yet to start", [](Host&) { Entity::Create("new")->AddComponent<Host>(); }, 0},
};

// The index makes the name because GoogleTest allows only letters, digits and underscores there,
// and the descriptions contain spaces and commas.
INSTANTIATE_TEST_SUITE_P(Cases, NextDue, ::testing::ValuesIn(Cases),
                         [](const auto& tested) { return "Case" + std::to_string(tested.index); });

// 150 frames stepped one by one, and one frame after 149 skipped: the same wait ends in the
// same frame at the same time, and the frame's deltaTime spans what was skipped.
TEST(SkippedFrames, EndAWaitInTheFrameAndAtTheTimeSteppingWould) {
    // Both results are kept outside the block so that the first engine is gone before the second
    // one is made.
    std::optional<double> steppedAt;
    uint64_t steppedFrame = 0;
    {
        Engine engine;
        Host* host = Entity::Create("host")->AddComponent<Host>();
        engine.Step(Dt);
        host->StartCoroutine(host->Game(2.5f));
        while (!host->resumedAt) engine.Step(Dt);
        steppedAt = host->resumedAt;
        steppedFrame = Time::frameCount();
    }
    Engine engine;
    Host* host = Entity::Create("host")->AddComponent<Host>();
    engine.Step(Dt);
    host->StartCoroutine(host->Game(2.5f));
    // One of steppedFrame's frames is already spent on the step that started the host. The rest is
    // what this engine still has to cover.
    const uint64_t frames = steppedFrame - 1;
    // If the wait ended in frame 151, frames is 150. Frame 1 has run, 148 are skipped, and this
    // step itself is frame 150, the last one in which the task must still be waiting.
    engine.Step(Dt, Dt * static_cast<float>(frames), static_cast<uint32_t>(frames - 2), Dt);
    EXPECT_FALSE(host->resumedAt) << "one frame short";
    engine.Step(Dt);
    ASSERT_TRUE(host->resumedAt);
    EXPECT_EQ(Time::frameCount(), steppedFrame);
    // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so the skipped frames have to add up
    // to practically the same double as the stepped ones.
    EXPECT_DOUBLE_EQ(*host->resumedAt, *steppedAt);
    // Ten skipped frames and the one stepped make 11, and both the scaled and the unscaled delta
    // have to span all of them.
    engine.Step(Dt, 11 * Dt, 10, Dt);
    EXPECT_NEAR(Time::deltaTime(), 11 * Dt, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 11 * Dt, 1e-6);
}
}  // namespace

// Frame tasks: first step inside the call, waits never resume in their own frame, host stops tasks.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Task.h"
#include "engine/Time.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr float Dt = 1.0f / 60;

struct Host : Component {
    std::vector<uint64_t> log;   // frame numbers at which steps ran

    Task Waits(float seconds) {
        log.push_back(Time::frameCount());
        co_await WaitSeconds{seconds};
        log.push_back(Time::frameCount());
    }
    // Logs before each wait, so n entries are written. The resume after the last wait only ends
    // the loop and logs nothing.
    Task Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back(Time::frameCount());
            co_await NextFrame{};
        }
    }
    Task Inner() {
        // The added 100 tells the inner task's entries from the outer one's in the shared log:
        // frame 1 is written as 101.
        log.push_back(100 + Time::frameCount());
        co_await NextFrame{};
        log.push_back(100 + Time::frameCount());
    }
    Task Outer() {
        log.push_back(Time::frameCount());
        co_await Inner();
        log.push_back(Time::frameCount());
    }
};

// Records when its frame is destroyed, so stopping a task can be seen to run its scope exits.
struct ScopeFlag {
    bool* flag;
    ~ScopeFlag() { *flag = true; }
};

// Never ends by itself, so the flag can only be set when someone destroys the suspended coroutine.
// The guard lives in the coroutine's frame, and its destructor runs with that frame.
Task Guarded(bool* destroyed) {
    ScopeFlag guard{destroyed};
    while (true) co_await NextFrame{};
}

class TaskTest : public ::testing::Test {
protected:
    // Has to be declared first. Members are initialised in order of declaration, and the entity
    // and host below are created in a running engine. In reverse order, the engine is also the
    // last to go.
    Engine engine;
    Entity* entity = Entity::Create("host");
    Host* host = entity->AddComponent<Host>();
    void Step(int n = 1) { for (int i = 0; i < n; ++i) engine.Step(Dt); }
};
}

TEST_F(TaskTest, FirstStepRunsInsideTheCall) {
    Step();   // frame 1
    host->StartCoroutine(host->Waits(1));
    // No step lies between the start and this check, so the entry can only come from code that ran
    // inside StartCoroutine, up to the first co_await.
    ASSERT_EQ(host->log.size(), 1u);
    EXPECT_EQ(host->log[0], 1u);
}

TEST_F(TaskTest, WaitResumesAtTheFirstFrameWhenTheTimeHasPassed) {
    struct Case { float seconds; uint64_t resumeFrame; };
    // Started in frame 1 (time 1/60): 0.5 s is 30 frames later; 0 and negative waits still
    // take one frame; a wait that ends between frames resumes at the next one.
    for (Case c : {Case{0.5f, 31}, Case{0.0f, 2}, Case{-1.0f, 2}, Case{0.02f, 3}, Case{1.0f / 60, 2}}) {
        Engine::Current();
        host->log.clear();
        const uint64_t start = Time::frameCount();
        host->StartCoroutine(host->Waits(c.seconds));
        // More than the longest wait of 30 frames, so each case has finished before the next one
        // clears the log.
        Step(40);
        ASSERT_EQ(host->log.size(), 2u) << c.seconds;
        // resumeFrame is written for a start in frame 1, but each case starts 40 frames after the
        // previous one, so distances are compared. 0.5 s gives 31 - 1 = 30 frames, and 0.02 s is
        // 1.2 frames, which rounds up to 3 - 1 = 2.
        EXPECT_EQ(host->log[1] - start, c.resumeFrame - 1) << "wait of " << c.seconds;
    }
}

TEST_F(TaskTest, TaskStartedDuringUpdateDoesNotResumeInTheSameFrame) {
    struct Starter : Component {
        Host* h = nullptr;
        bool done = false;
        void Update() override {
            if (!done) { done = true; h->StartCoroutine(h->Frames(3)); }
        }
    };
    entity->AddComponent<Starter>()->h = host;
    Step(4);
    // The first entry is written inside Update of frame 1. A task resumed again in that same frame
    // would put a second 1 here.
    EXPECT_EQ(host->log, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(TaskTest, DeactivatingTheHostStopsAndDestroysItsTasks) {
    bool destroyed = false;
    // Guarded is a free function that knows no host. What ties it to one is the component whose
    // StartCoroutine it is passed to.
    host->StartCoroutine(Guarded(&destroyed));
    host->StartCoroutine(host->Frames(100));
    Step(2);
    EXPECT_EQ(engine.Tasks().Count(), 2u);
    entity->SetActive(false);
    EXPECT_TRUE(destroyed) << "the task's frame is destroyed at once";
    EXPECT_EQ(engine.Tasks().Count(), 0u);
    // Taken after the stop, so any later growth would have to come from a task that was resumed
    // after all.
    const auto steps = host->log.size();
    entity->SetActive(true);
    Step(3);
    EXPECT_EQ(host->log.size(), steps) << "stopped tasks do not come back";
}

TEST_F(TaskTest, InactiveHostStartsNothing) {
    entity->SetActive(false);
    // Id 0 stands for nothing started. Calling Frames only creates the task, and its first step
    // belongs to StartCoroutine, so a refused task leaves the log empty.
    EXPECT_EQ(host->StartCoroutine(host->Frames(1)), 0u);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(TaskTest, DestroyingTheHostEntityStopsItsTasks) {
    bool destroyed = false;
    host->StartCoroutine(Guarded(&destroyed));
    Entity::Destroy(entity);
    // Destroy is deferred to the frame's end, so the tasks are stopped in this step and not on the
    // line before.
    Step();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(engine.Tasks().Count(), 0u);
}

TEST_F(TaskTest, TaskThatDisablesItsOwnHostEndsSafely) {
    struct SelfStopper : Component {
        int steps = 0;
        Task Run() {
            ++steps;
            co_await NextFrame{};
            ++steps;
            // The task is running while it is being stopped, so its frame cannot be destroyed on
            // the spot as a suspended one can. The second increment has happened by now, and the
            // third must not.
            entity().SetActive(false);   // stops this very task; it must not be resumed again
            co_await NextFrame{};
            ++steps;
        }
    };
    auto* s = Entity::Create("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Run());
    Step(5);
    EXPECT_EQ(s->steps, 2);
    EXPECT_EQ(engine.Tasks().Count(), 0u);
}

TEST_F(TaskTest, NestedTaskRunsToItsEndInsideTheOuterOne) {
    Step();   // frame 1
    host->StartCoroutine(host->Outer());
    Step(3);
    // Outer logs 1 and runs Inner at once, which logs 101. In frame 2 Inner resumes and logs 102,
    // and Outer goes on within that same frame with 2. Awaiting a nested task costs no frame of
    // its own.
    EXPECT_EQ(host->log, (std::vector<uint64_t>{1, 101, 102, 2}));
}

TEST_F(TaskTest, TasksResumeInTheOrderTheyStarted) {
    struct Order : Component {
        std::vector<int>* out = nullptr;
        Task Tag(int id) { co_await NextFrame{}; out->push_back(id); }
    };
    std::vector<int> out;
    auto* a = Entity::Create("a")->AddComponent<Order>();
    auto* b = Entity::Create("b")->AddComponent<Order>();
    a->out = b->out = &out;
    // Started as b, a, b although a was created first, so the result tells the order of starting
    // from the order of the entities or of grouping by host.
    b->StartCoroutine(b->Tag(1));
    a->StartCoroutine(a->Tag(2));
    b->StartCoroutine(b->Tag(3));
    Step();
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, StopCoroutineStopsOnlyThatTask) {
    const uint64_t id = host->StartCoroutine(host->Frames(10));
    host->StartCoroutine(host->Waits(10));
    // Both tasks are suspended in their first wait here. The count of 1 afterwards is the one
    // still waiting out its 10 seconds.
    host->StopCoroutine(id);
    EXPECT_EQ(engine.Tasks().Count(), 1u);
}

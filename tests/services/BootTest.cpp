// Boot and singletons: "Battle" one frame after boot, the kept service entity, Instance
// pointers that follow reloads and never dangle, the camera fit, the host's counted tasks.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "profile/AudioCtrl.h"
#include "scenes/BootScene.h"
#include "services/EventCtrl.h"
#include "services/GameCtrl.h"
#include "services/KeepOnSceneLoad.h"
#include "services/ScreenSettingCtrl.h"
#include "engine/Task.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
constexpr float Dt = 1.0f / 60;

// Does nothing by itself; it is an owner to register a listener with.
struct Dummy : Component {
    void OnEvent() {}
};

class BootTest : public ::testing::Test {
protected:
    // The preferences are put in memory before any scene is built, so no test depends on values
    // stored by an earlier run.
    BootTest() {
        Prefs::Install(std::make_unique<MemoryPrefs>());
        RegisterBootScene(engine);
        // A stand-in for the game scene: services first, as the real one builds them.
        engine.RegisterScene("Battle", [this] {
            // Counts how often the scene is built, which tells a single load from a repeated one.
            ++battleBuilds;
            Entity::Create("EventCtrl")->AddComponent<EventCtrl>();
            Entity::Create("AudioCtrl")->AddComponent<AudioCtrl>();
        });
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(Dt);
    }

    ScopedLogCapture logs;
    Engine engine;
    int battleBuilds = 0;
};
}

TEST_F(BootTest, BattleIsLoadedOnceOneFrameAfterBootStarts) {
    engine.LoadSceneNow("Boot");
    EXPECT_EQ(engine.ActiveSceneName(), "Boot");
    Step();   // BootCtrl starts and waits a frame
    EXPECT_EQ(engine.ActiveSceneName(), "Boot");
    EXPECT_EQ(battleBuilds, 0);
    Step();
    EXPECT_EQ(engine.ActiveSceneName(), "Battle");
    EXPECT_EQ(battleBuilds, 1);
    // Two more seconds, to catch a boot task that would load the scene again.
    Step(120);
    EXPECT_EQ(battleBuilds, 1);
    EXPECT_EQ(engine.Find("BootCtrl"), nullptr) << "the boot scene is gone";
}

TEST_F(BootTest, TheServiceHostOutlivesReloadsOfBattle) {
    engine.LoadSceneNow("Boot");
    GameCtrl* host = GameCtrl::Instance;
    ASSERT_NE(host, nullptr);
    Step(2);
    ASSERT_EQ(engine.ActiveSceneName(), "Battle");
    engine.LoadScene("Battle");
    Step();
    EXPECT_EQ(battleBuilds, 2);
    // The same address as before both loads: the host was kept, not replaced by an equal one.
    EXPECT_EQ(GameCtrl::Instance, host);
    ASSERT_NE(engine.Find("Services"), nullptr);
    EXPECT_EQ(engine.Find("Services")->GetComponent<GameCtrl>(), host);
}

TEST_F(BootTest, AfterAReloadInstancePointsToTheNewController) {
    engine.LoadSceneNow("Battle");
    Dummy* owner = Entity::Create("owner")->AddComponent<Dummy>();
    // The mark is put on the old bus. Comparing addresses would prove little, because the new bus
    // may be given the memory of the old one.
    EventCtrl::Instance->AddListener("Mark", owner, &Dummy::OnEvent);
    ASSERT_EQ(EventCtrl::Instance->ListenerCount("Mark"), 1u);

    engine.LoadScene("Battle");
    Step();
    ASSERT_NE(EventCtrl::Instance, nullptr);
    EXPECT_EQ(EventCtrl::Instance->ListenerCount("Mark"), 0u) << "a fresh bus, not the old one";
    ASSERT_NE(AudioCtrl::Instance, nullptr);
    EXPECT_EQ(&AudioCtrl::Instance->entity(), engine.Find("AudioCtrl"));
}

// A controller clears the pointer only if it still points to itself. Without that check,
// destroying the older bus would cut everyone off from the newer one.
TEST_F(BootTest, AnInstanceIsClearedOnlyByTheObjectItPointsTo) {
    auto* older = Entity::Create("older")->AddComponent<EventCtrl>();
    auto* newer = Entity::Create("newer")->AddComponent<EventCtrl>();
    EXPECT_EQ(EventCtrl::Instance, newer) << "the last to wake wins";
    Entity::Destroy(&older->entity());
    Step();
    EXPECT_EQ(EventCtrl::Instance, newer);
    Entity::Destroy(&newer->entity());
    Step();
    EXPECT_EQ(EventCtrl::Instance, nullptr);
}

TEST_F(BootTest, KeepOnSceneLoadKeepsTheWholeTreeFromItsTop) {
    engine.LoadSceneNow("Battle");
    Entity* top = Entity::Create("KeptTop");
    Entity* child = Entity::Create("KeptChild", top);
    // The component sits on the child, yet the parent must be kept too. The entity Gone shows that
    // the reload does remove what is not kept.
    child->AddComponent<KeepOnSceneLoad>();
    Entity::Create("Gone");
    engine.LoadScene("Battle");
    Step();
    EXPECT_NE(engine.Find("KeptTop"), nullptr);
    EXPECT_NE(engine.Find("KeptChild"), nullptr);
    EXPECT_EQ(engine.Find("Gone"), nullptr);
}

TEST_F(BootTest, TheCameraFitFollowsTheAspect) {
    struct Case { int width, height; float size; };
    // The expected size is 7.2 times height over width, but never below 12.8. For 1080 by 2340
    // that is 7.2 * 2.1667 = 15.6; for 1536 by 2048 it would be 9.6, so 12.8 holds.
    const Case cases[] = {
        {1080, 1920, 12.8f},   // exactly 16:9 is not taller
        {1080, 2340, 15.6f},
        {1080, 2400, 16.0f},
        {1920, 1080, 12.8f},   // landscape
        {1536, 2048, 12.8f},   // 4:3
        {540, 960, 12.8f},
    };
    for (const Case& c : cases) {
        // The screen size is set before the components are created, because the fit is made as
        // they wake.
        Screen::SetSize(c.width, c.height);
        Camera* camera = nullptr;
        {
            Engine::BuildScope scope;   // the camera wakes first, as in the scene
            Entity* e = Entity::Create("Main Camera");
            camera = e->AddComponent<Camera>();
            e->AddComponent<ScreenSettingCtrl>();
        }
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.size) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(ScreenSettingCtrl::OrthographicSizeFor(c.width, c.height), c.size);
    }
}

TEST_F(BootTest, NoCameraToFitIsReportedNotFatal) {
    ASSERT_EQ(Camera::main(), nullptr);
    Entity::Create("fit")->AddComponent<ScreenSettingCtrl>();
    EXPECT_TRUE(logs.sink.ContainsPart("no main camera"));
}

namespace {
// Never finishes on its own, so it can leave the tracked count only by being stopped.
Task Forever() {
    while (true) co_await NextFrame{};
}
}

TEST_F(BootTest, AStoppedTrackedTaskIsNoLongerWaitedFor) {
    engine.LoadSceneNow("Boot");
    GameCtrl* host = GameCtrl::Instance;
    host->StartTracked(Forever());
    // The task gets no chance to run to its end here, so the count has to drop when its frame is
    // destroyed.
    host->entity().SetActive(false);   // stops the host's tasks, destroying their frames
    EXPECT_EQ(host->TrackedCount(), 0);
    // The id 0 means that no task was started, and the count must not rise for it either.
    EXPECT_EQ(host->StartTracked(Forever()), 0u) << "an inactive host starts nothing";
    EXPECT_EQ(host->TrackedCount(), 0);
}

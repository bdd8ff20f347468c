// The rewarded-video controller over the simulated network, with the overlay on screen: each
// event raised once, the auto-load flag, a close without reward, nothing shown without a
// video, the overlay above every menu and across scene loads.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "os/Log.h"
#include "ads/SimulatedAdSdk.h"
#include "services/AdCtrl.h"
#include "services/EventCtrl.h"
#include "services/EventName.h"
#include "services/KeepOnSceneLoad.h"
#include "services/SimulatedAdOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Sixty frames make a second, so a 1.5 s load takes 90 steps and a 5 s video 300.
constexpr float Dt = 1.0f / 60;

// A menu-like listener: subscribes while enabled, records what it heard and in which frame.
struct Listener : Component {
    std::vector<std::string> heard;
    std::vector<uint64_t> frames;
    std::vector<bool> rewardsForMe;   // at each reward: was the video shown for this listener
    void OnEvent_VideoAdsRewarded() {
        // Asked inside the handler, because the controller forgets the requester once the video
        // closes.
        rewardsForMe.push_back(AdCtrl::Instance->IsRewardFor(this));
        Note("rewarded");
    }
    void OnEvent_VideoAdsClosed() { Note("closed"); }
    void Note(const char* what) {
        heard.push_back(what);
        frames.push_back(Time::frameCount());
    }

protected:
    // Subscribing goes through the bus instance, so the bus has to exist before a listener is
    // enabled. BuildScene creates it first for that reason.
    void OnEnable() override {
        EventCtrl::Instance->AddListener(EventName::VideoAdsRewarded, this, &Listener::OnEvent_VideoAdsRewarded);
        EventCtrl::Instance->AddListener(EventName::VideoAdsClosed, this, &Listener::OnEvent_VideoAdsClosed);
    }
    // Removal names the same event, owner and handler as the subscription.
    void OnDisable() override {
        EventCtrl::Instance->RemoveListener(EventName::VideoAdsRewarded, this, &Listener::OnEvent_VideoAdsRewarded);
        EventCtrl::Instance->RemoveListener(EventName::VideoAdsClosed, this, &Listener::OnEvent_VideoAdsClosed);
    }
};

// Averages two opposite corners: (100, 200) and (300, 260) give the centre (200, 230).
Vector2 CentreOf(const Entity* e) {
    Vector3 c[4];
    e->GetComponent<RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

class AdCtrlTest : public ::testing::Test {
protected:
    // The network is installed before the scene is built, so the controller starts with this one
    // and the tests can look into it.
    AdCtrlTest() {
        AdSettings s;   // 1.5 s loads, every load filled, 5 s videos
        // The network reads the engine's time, so loads and videos advance only when a test steps
        // frames.
        auto owned = std::make_unique<SimulatedAdSdk>(s, [] { return Time::time(); },
                                                      std::make_unique<SimulatedAdOverlay>());
        // The plain pointer is taken before ownership moves to Install; it is good for as long as
        // this network stays installed.
        sdk = owned.get();
        RewardedVideoSdk::Install(std::move(owned));
        engine.RegisterScene("Battle", [this] { BuildScene(); });
        engine.LoadSceneNow("Battle");
    }
    // This body runs before the members are destroyed, so the network is taken out while the
    // engine still exists.
    ~AdCtrlTest() override { RewardedVideoSdk::Install(nullptr); }

    void BuildScene() {
        Entity::Create("EventCtrl")->AddComponent<EventCtrl>();
        // On a reload the kept controller is still there, so no second one is built and the ads
        // pointer stays right.
        if (!AdCtrl::Instance) {
            Entity* e = Entity::Create("AdCtrl");
            e->AddComponent<KeepOnSceneLoad>();
            ads = e->AddComponent<AdCtrl>();
        }
        // Each load makes a new listener and repoints this field; a pointer saved before a reload
        // must not be used after it.
        listener = Entity::Create("Menu")->AddComponent<Listener>();
    }

    void Step(int frames = 1) { for (int i = 0; i < frames; ++i) engine.Step(Dt); }
    // Rounded, not cut: 4.9 s divided by the frame time may land just under 294, and truncation
    // would lose a frame.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / Dt))); }
    // Press and release go into separate frames, as a real touch would. A failed ASSERT leaves
    // only this helper, and the calling test runs on.
    void Click(const char* name) {
        Entity* e = engine.Find(name);
        ASSERT_NE(e, nullptr) << name;
        Input::QueuePress(CentreOf(e));
        Step();
        Input::QueueRelease(CentreOf(e));
        Step();
    }
    // The wait is exactly the load delay of 90 frames, so the video is ready on the last of them.
    void LoadAndWait() {
        ads->LoadRewarded();
        Seconds(1.5f);
        ASSERT_TRUE(ads->IsRewardedVideoAvaiable());
    }

    // Declared before the engine and so destroyed after it: what is logged during the engine's
    // teardown still lands in the capture.
    ScopedLogCapture logs;
    Engine engine;
    SimulatedAdSdk* sdk = nullptr;
    AdCtrl* ads = nullptr;
    Listener* listener = nullptr;
};

using Heard = std::vector<std::string>;

} // namespace

TEST_F(AdCtrlTest, InitSetsUpTheNetworkButLoadsNothing) {
    Step();
    EXPECT_EQ(AdCtrl::Instance, ads);
    EXPECT_EQ(sdk->AppId(), AdCtrl::App_Id());
    EXPECT_TRUE(sdk->PausesOnBackground());
    EXPECT_EQ(sdk->LoadsStarted(), 0);
    EXPECT_EQ(ads->LoadRequestCount(), 0);
    // Twice the load delay, so a load begun without being asked for would have finished by now.
    Seconds(3);
    EXPECT_FALSE(ads->IsRewardedVideoAvaiable());
}

TEST_F(AdCtrlTest, LoadIsAnnouncedAndReadyAfterTheLoadDelay) {
    Step();
    ads->LoadRewarded();
    EXPECT_TRUE(logs.sink.ContainsPart("LoadRewarded: "));
    EXPECT_EQ(sdk->LastUnitId(), AdCtrl::Id_Reward());
    // 89 frames are about 1.483 s, just short of the delay; the next frame completes it.
    Step(89);
    EXPECT_FALSE(ads->IsRewardedVideoAvaiable());
    Step();
    EXPECT_TRUE(ads->IsRewardedVideoAvaiable());
}

TEST_F(AdCtrlTest, WatchedVideoRaisesEachEventOnceAndLoadsTheNextWithTheFlag) {
    Step();
    LoadAndWait();
    ads->ShowRewardVideo(true);
    ASSERT_NE(engine.Find(SimulatedAdOverlay::RootName), nullptr);
    // The loaded video is used up as soon as it is shown, not when it closes.
    EXPECT_FALSE(ads->IsRewardedVideoAvaiable());
    EXPECT_TRUE(ads->IsShowingRewardVideo());

    // 294 frames without a reward, then 6 more reach the 300 of the full video.
    Seconds(4.9f);
    EXPECT_TRUE(listener->heard.empty());
    Seconds(0.1f);
    EXPECT_EQ(listener->heard, Heard{"rewarded"});
    Seconds(2);   // the end card waits for the close control
    EXPECT_EQ(listener->heard, Heard{"rewarded"});

    Click(SimulatedAdOverlay::CloseButtonName);
    EXPECT_EQ(listener->heard, (Heard{"rewarded", "closed"}));
    // One load came from LoadAndWait, the second from the close because the flag was true.
    EXPECT_EQ(ads->LoadRequestCount(), 2) << "the close starts the next load at once";
    EXPECT_FALSE(ads->IsShowingRewardVideo());
    EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::Loading);
    Step();
    EXPECT_EQ(engine.Find(SimulatedAdOverlay::RootName), nullptr);
    // Long enough for the 1.5 s load to finish and for a repeated event to show up.
    Seconds(10);
    EXPECT_EQ(listener->heard.size(), 2u);
    EXPECT_TRUE(ads->IsRewardedVideoAvaiable());
}

TEST_F(AdCtrlTest, CloseBeforeTheEndRaisesOnlyClosedAndNoLoadWithoutTheFlag) {
    Step();
    LoadAndWait();
    ads->ShowRewardVideo(false);
    Seconds(1);
    Click(SimulatedAdOverlay::CloseButtonName);
    Seconds(10);
    EXPECT_EQ(listener->heard, Heard{"closed"});
    // The single load is the one LoadAndWait asked for; closing without the flag adds none.
    EXPECT_EQ(ads->LoadRequestCount(), 1);
    EXPECT_EQ(sdk->CurrentState(), SimulatedAdSdk::State::None);
    EXPECT_FALSE(ads->IsRewardedVideoAvaiable());
}

TEST_F(AdCtrlTest, ShowWithoutAVideoShowsNothingRaisesNothingButKeepsTheFlag) {
    Step();
    ads->ShowRewardVideo(true);
    // The flag is stored even though there was no video to show, and the next call overwrites it
    // in the same way.
    EXPECT_TRUE(ads->IsAutoLoadRewardAfterClose());
    ads->LoadRewarded();
    ads->ShowRewardVideo(false);   // still loading
    EXPECT_FALSE(ads->IsAutoLoadRewardAfterClose());
    // Loading and playing would take 1.5 + 5 = 6.5 s, so a show put off until the load was done
    // would have raised its reward within these 8 s.
    Seconds(8);
    EXPECT_EQ(engine.Find(SimulatedAdOverlay::RootName), nullptr);
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(AdCtrlTest, CountdownShowsWholeSecondsLeftThenTheReward) {
    struct Case { float left; const char* text; };
    // Seconds are rounded up: 4.01 s left still reads 5, and 0.001 s reads 1. The reward text
    // appears only at zero.
    for (const Case c : {Case{5, "5"}, Case{4.01f, "5"}, Case{4, "4"}, Case{0.001f, "1"}, Case{0, "Reward earned"}})
        EXPECT_EQ(SimulatedAdOverlay::CountdownText(c.left), c.text) << c.left;

    Step();
    LoadAndWait();
    ads->ShowRewardVideo(false);
    auto countdown = [&] { return engine.Find(SimulatedAdOverlay::CountdownName)->GetComponent<Text>()->text; };
    EXPECT_EQ(countdown(), "5");
    Seconds(2.5f);
    // 2.5 s remain here, which rounds up to 3.
    EXPECT_EQ(countdown(), "3");
    Seconds(2.5f);
    EXPECT_EQ(countdown(), "Reward earned");
}

// A menu's button under the overlay must not take the touch: the video covers everything.
TEST_F(AdCtrlTest, OverlayCoversEveryMenuAndTakesTheTouches) {
    Entity* menu = Entity::Create("MenuCanvas");
    {
        Engine::BuildScope scope;
        menu->AddComponent<Canvas>()->sortingOrder = 100;
    }
    int menuClicks = 0;
    Entity* button = Entity::Create("MenuButton", menu);
    {
        Engine::BuildScope scope;
        auto* rt = button->AddComponent<RectTransform>();
        // Anchors at opposite corners with no extra size stretch the button over the whole canvas,
        // so a click at its centre would hit it if nothing lay above.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        button->AddComponent<Image>();
        button->AddComponent<Button>()->AddListener([&] { ++menuClicks; });
    }
    Step();
    LoadAndWait();
    ads->ShowRewardVideo(false);
    Step();
    EXPECT_GT(engine.Find(SimulatedAdOverlay::RootName)->GetComponent<Canvas>()->sortingOrder, 100);

    // The same click is made under the overlay and again after it has gone, so only the overlay
    // can account for the difference.
    Click("MenuButton");
    EXPECT_EQ(menuClicks, 0);
    Click(SimulatedAdOverlay::CloseButtonName);
    Step();
    Click("MenuButton");
    EXPECT_EQ(menuClicks, 1) << "with the video gone the menu takes touches again";
}

TEST_F(AdCtrlTest, VideoSurvivesASceneLoadAndTheControllerStartsOnce) {
    Step();
    LoadAndWait();
    ads->ShowRewardVideo(false);
    Step();
    // The load is carried out in the next step, not inside this call.
    engine.LoadScene("Battle");   // a restart while the video plays
    Step();
    EXPECT_EQ(AdCtrl::Instance, ads) << "kept, not rebuilt";
    ASSERT_NE(engine.Find(SimulatedAdOverlay::RootName), nullptr);
    Seconds(5);
    Click(SimulatedAdOverlay::CloseButtonName);
    // The listener pointer now names the one built by the reload. One entry per event also shows
    // that the controller did not subscribe to the network twice.
    EXPECT_EQ(listener->heard, (Heard{"rewarded", "closed"})) << "the new scene's menu hears each event once";
}

TEST(AdCtrlLifetimeTest, DestroyedControllerLeavesNoSubscriptionAndNoStaleNetwork) {
    // Starts with no network at all, so the controller has to provide one itself.
    RewardedVideoSdk::Install(nullptr);
    {
        Engine engine;
        Entity::Create("EventCtrl")->AddComponent<EventCtrl>();
        AdCtrl* ads = Entity::Create("AdCtrl")->AddComponent<AdCtrl>();
        engine.Step(Dt);
        ads->LoadRewarded();   // the simulated network of this run
        ASSERT_NE(RewardedVideoSdk::Current(), nullptr);
        engine.Step(Dt);
    }
    EXPECT_EQ(AdCtrl::Instance, nullptr);
    EXPECT_EQ(RewardedVideoSdk::Current(), nullptr) << "the next run starts with a fresh network";

    // An installed network outlives the controller, without its handlers.
    AdSettings s;
    // With both times at zero, loading and playing take no waiting, and the test moves the clock
    // by hand.
    s.loadSeconds = 0;
    s.videoSeconds = 0;
    double now = 0;
    auto owned = std::make_unique<SimulatedAdSdk>(s, [&] { return now; });
    SimulatedAdSdk* sdk = owned.get();
    RewardedVideoSdk::Install(std::move(owned));
    {
        Engine engine;
        Entity::Create("EventCtrl")->AddComponent<EventCtrl>();
        Entity::Create("AdCtrl")->AddComponent<AdCtrl>();
        engine.Step(Dt);
    }
    // A network installed from outside stays when the controller goes, unlike the one the
    // controller provided above.
    ASSERT_EQ(RewardedVideoSdk::Current(), sdk);
    // Runs a whole load, show and close with nobody listening, so each stage gets a chance to
    // reach a handler left behind.
    sdk->Load("unit");
    now = 1;
    sdk->Update();
    sdk->Show();
    sdk->CloseVideo();
    sdk->Update();   // would call into the destroyed controller if it were still subscribed
    // Must happen before the test returns: the network's clock holds a reference to the local
    // variable now.
    RewardedVideoSdk::Install(nullptr);
}

// Every subscriber hears a reward; the video knows which one asked for it, until it closes.
TEST_F(AdCtrlTest, AVideoIsForTheRequesterThatShowedItUntilItCloses) {
    Step();
    Listener* other = Entity::Create("Other")->AddComponent<Listener>();
    // A show that fails must not leave its requester behind, or a later reward could be credited
    // to it.
    ads->ShowRewardVideo(true, listener);
    EXPECT_FALSE(ads->IsRewardFor(listener)) << "nothing was shown";

    LoadAndWait();
    ads->ShowRewardVideo(true, listener);
    EXPECT_TRUE(ads->IsRewardFor(listener));
    EXPECT_FALSE(ads->IsRewardFor(other));
    // Null never counts as the requester, even while a video is showing.
    EXPECT_FALSE(ads->IsRewardFor(nullptr));
    Seconds(5.1f);
    Click(SimulatedAdOverlay::CloseButtonName);
    EXPECT_EQ(listener->rewardsForMe, std::vector<bool>{true});
    EXPECT_EQ(other->rewardsForMe, std::vector<bool>{false});
    EXPECT_FALSE(ads->IsRewardFor(listener)) << "a closed video pays nobody any more";

    // A requester that goes away is forgotten: nothing can mistake another for it.
    Seconds(1.6f);
    ASSERT_TRUE(ads->IsRewardedVideoAvaiable());
    ads->ShowRewardVideo(false, other);
    // Forgetting someone who did not ask for the current video changes nothing; only the real
    // requester clears it.
    ads->ForgetRequester(listener);
    EXPECT_TRUE(ads->IsRewardFor(other));
    ads->ForgetRequester(other);
    EXPECT_FALSE(ads->IsRewardFor(other));
}

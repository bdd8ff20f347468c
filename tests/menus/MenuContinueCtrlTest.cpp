// The continue offer in the real game scene: its timeline, the countdown and the ring, a video
// that pays out or closes early, no video at all, and the close control.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "store/Settings.h"
#include "services/AdCtrl.h"
#include "services/EventCtrl.h"
#include "services/EventName.h"
#include "services/SimulatedAdOverlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr float Frame = SceneHarness::FrameSeconds;

// The simulated network's share of filled loads, for the scenes built while it is in force.
struct FillRate {
    explicit FillRate(float rate) {
        Settings s;
        s.ads.fillRate = rate;
        Settings::Install(s);
    }
    ~FillRate() { Settings::Install(Settings{}); }
    FillRate(const FillRate&) = delete;
    FillRate& operator=(const FillRate&) = delete;
};

class MenuContinueCtrlTest : public ::testing::Test {
protected:
    explicit MenuContinueCtrlTest(float fillRate = 1) : fill(fillRate) {}

    // Plays the board's last move and steps to the first frame the offer is up.
    void OpenOffer() {
        h.SetBoard(TestBoards::LastMoveWithContinue());
        h.Chain({{4, 0}, {4, 1}});
        ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
        shownAt = Time::time();
    }
    // Steps to the moment the countdown starts (the revive control and the ring appear).
    void StepToCountdown() {
        ASSERT_TRUE(h.StepUntil([&] { return Offer().withAdsBtn->activeInHierarchy(); }, 2));
    }
    // The video's own close control (not a zoom button: it is gone as soon as it is tapped).
    void CloseVideo() {
        ASSERT_TRUE(h.IsClickable(SimulatedAdOverlay::CloseButtonName));
        const Vector2 at = h.UiCentre(SimulatedAdOverlay::CloseButtonName);
        h.PressAt(at);
        h.ReleaseAt(at);
    }
    double SinceShown() const { return Time::time() - shownAt; }
    MenuContinueCtrl& Offer() const { return *MenuCtrl::Instance->menuContinue; }
    Entity& Countdown() const { return *Offer().filledTimerImage->entity().parent(); }
    float Ring() const { return Offer().filledTimerImage->fillAmount; }
    bool GameOverShown() const { return h.IsActive("MenuGameOver"); }

    FillRate fill;   // before the scene: its network is made as the scene starts
    SceneHarness h;
    double shownAt = 0;
};

TEST_F(MenuContinueCtrlTest, BackgroundReviveAndCloseAppearOnTimeAndTheCountdownEndsTheGame) {
    OpenOffer();
    EXPECT_FALSE(Offer().bg->activeSelf());
    EXPECT_FALSE(Offer().withAdsBtn->activeSelf());
    EXPECT_FALSE(Offer().closeBtn->activeSelf());
    EXPECT_FALSE(Offer().freeAdsBtn->activeSelf());

    // The first moment each thing is seen, from the offer's first frame.
    struct Moment { const char* what; std::function<bool()> seen; double expected; std::optional<double> at; };
    std::vector<Moment> moments{
        {"background", [&] { return Offer().bg->activeInHierarchy(); }, 0.5, {}},
        {"revive", [&] { return Offer().withAdsBtn->activeInHierarchy(); }, 1.1, {}},
        {"ring", [&] { return Countdown().activeInHierarchy(); }, 1.1, {}},
        {"close", [&] { return Offer().closeBtn->activeInHierarchy(); }, 1.9, {}},
        {"game over", [&] { return GameOverShown(); }, 11.1, {}},
    };
    float ringAtGameOver = -1;
    while (!GameOverShown() && SinceShown() < 13) {
        h.Step();
        for (Moment& m : moments)
            if (!m.at && m.seen()) m.at = SinceShown();
        if (GameOverShown()) ringAtGameOver = Ring();
        if (moments[1].at && !moments[3].at) {
            EXPECT_LT(Ring(), 1.0f + 1e-6f);
        }
    }
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(m.at);
        EXPECT_NEAR(*m.at, m.expected, 1.5 * Frame);
    }
    EXPECT_EQ(ringAtGameOver, 0.0f) << "the ring is empty when the game ends";
    EXPECT_EQ(Offer().GetCounter(), 0);
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_TRUE(h.Board().IsGameEnded());
    EXPECT_FALSE(h.Board().DidUseContinue());
}

TEST_F(MenuContinueCtrlTest, TheCounterLosesASecondAtOnceAndEverySecondAfterWhileTheRingShrinks) {
    OpenOffer();
    StepToCountdown();
    EXPECT_EQ(Offer().GetCounter(), MenuContinueCtrl::TimeCount - 1);
    h.StepSeconds(4);
    EXPECT_EQ(Offer().GetCounter(), MenuContinueCtrl::TimeCount - 5);
    EXPECT_NEAR(Ring(), 0.6f, 0.01f);
}

TEST_F(MenuContinueCtrlTest, ClosingEndsTheGameAtOnce) {
    OpenOffer();
    h.StepSeconds(2);
    ASSERT_TRUE(h.Click("CloseButton"));
    EXPECT_TRUE(GameOverShown());
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_EQ(h.Logs().Count("Game over: score 2, isPlayWithContinue false"), 1);
}

TEST_F(MenuContinueCtrlTest, AVideoWatchedWithFourSecondsLeftHoldsCounterAndRingThenItsRewardContinues) {
    OpenOffer();
    StepToCountdown();
    // The tap acts once the button's zoom has played (0.3 s): tap so that it acts at 4 s left.
    ASSERT_TRUE(h.StepUntil([&] { return Ring() <= 0.4f + 0.3f / MenuContinueCtrl::TimeCount; }, 10));
    ASSERT_TRUE(h.Click("WatchVideoButton"));
    ASSERT_TRUE(h.IsActive(SimulatedAdOverlay::RootName)) << "the video plays";
    EXPECT_NEAR(Ring(), 0.4f, 0.02f);
    const int counter = Offer().GetCounter();
    const float ring = Ring();
    EXPECT_TRUE(Offer().waitingPanel->activeInHierarchy());
    EXPECT_FALSE(Offer().withAdsBtn->activeInHierarchy());
    EXPECT_FALSE(Countdown().activeInHierarchy());

    h.StepSeconds(4.5f);   // the video lasts 5 s
    EXPECT_EQ(Offer().GetCounter(), counter);
    EXPECT_EQ(Ring(), ring);
    EXPECT_TRUE(h.IsActive("MenuContinue"));

    // At its end the video pays out: the offer goes in that very frame and the board regroups.
    ASSERT_TRUE(h.StepUntil([&] { return !h.IsActive("MenuContinue"); }, 1));
    EXPECT_TRUE(h.Board().DidUseContinue());
    EXPECT_FALSE(GameOverShown());
    CloseVideo();
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().GetGameState() == GameSate::WaittingInput; }, 1));
}

TEST_F(MenuContinueCtrlTest, TheRewardEventHidesTheOfferAtOnceAndItHearsNoMoreOnceHidden) {
    OpenOffer();
    h.StepSeconds(0.2f);   // still appearing: the event counts in every state
    // A reward counts only for a video the offer asked for itself.
    ASSERT_TRUE(h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 2));
    AdCtrl::Instance->ShowRewardVideo(true, &Offer());
    EventCtrl& events = *EventCtrl::Instance;
    EXPECT_EQ(events.ListenerCount(EventName::VideoAdsRewarded), 1u);
    events.TriggerEvent(EventName::VideoAdsRewarded);
    EXPECT_FALSE(h.IsActive("MenuContinue")) << "hidden at once, no fade";
    EXPECT_TRUE(h.Board().DidUseContinue());
    EXPECT_EQ(events.ListenerCount(EventName::VideoAdsRewarded), 0u);
    EXPECT_EQ(h.Board().GetGameState(), GameSate::GameOver) << "until the regrouped board is in";
    h.StepSeconds(0.65f);
    EXPECT_EQ(h.Board().GetGameState(), GameSate::WaittingInput);
    EXPECT_FALSE(GameOverShown());
}

// The offer keeps waiting when a video closes without paying out; the close control is on
// screen, on top, and ends the game.
TEST_F(MenuContinueCtrlTest, AVideoClosedEarlyLeavesTheOfferWaitingWithAUsableClose) {
    OpenOffer();
    StepToCountdown();
    ASSERT_TRUE(h.Click("WatchVideoButton"));
    h.StepSeconds(1);
    CloseVideo();
    EXPECT_FALSE(h.IsActive(SimulatedAdOverlay::RootName));
    const int counter = Offer().GetCounter();
    const float ring = Ring();

    h.StepSeconds(20);
    EXPECT_TRUE(h.IsActive("MenuContinue"));
    EXPECT_EQ(Offer().GetCounter(), counter);
    EXPECT_EQ(Ring(), ring);
    EXPECT_TRUE(Offer().waitingPanel->activeInHierarchy());
    EXPECT_FALSE(h.Board().DidUseContinue());

    EXPECT_TRUE(h.IsClickable("CloseButton"));
    ASSERT_TRUE(h.Click("CloseButton"));
    EXPECT_TRUE(GameOverShown());
    EXPECT_EQ(h.Logs().Count("Game over: score 2, isPlayWithContinue false"), 1);
}

// A network that never fills: the notice grows in, the countdown runs on and ends the game.
class MenuContinueCtrlNoVideoTest : public MenuContinueCtrlTest {
protected:
    MenuContinueCtrlNoVideoTest() : MenuContinueCtrlTest(0) {}
};

TEST_F(MenuContinueCtrlNoVideoTest, TheNoticeScalesInAndStaysWhileTheCountdownRunsOn) {
    OpenOffer();
    StepToCountdown();
    ASSERT_TRUE(h.Click("WatchVideoButton"));
    Entity& notice = *Offer().noAdsToShow;
    ASSERT_TRUE(notice.activeInHierarchy());
    EXPECT_LT(notice.transform().localScale().x, 0.5f);
    EXPECT_FALSE(h.IsActive(SimulatedAdOverlay::RootName));
    EXPECT_FALSE(Offer().waitingPanel->activeInHierarchy());
    const int counter = Offer().GetCounter();

    h.StepSeconds(0.25f);
    EXPECT_EQ(notice.transform().localScale(), Vector3::One());
    h.StepSeconds(2);
    EXPECT_EQ(Offer().GetCounter(), counter - 2);
    EXPECT_TRUE(Offer().withAdsBtn->activeInHierarchy());

    ASSERT_TRUE(h.StepUntil([&] { return GameOverShown() || !notice.activeInHierarchy(); }, 10));
    EXPECT_TRUE(GameOverShown()) << "the notice stays until the offer goes";
    EXPECT_NEAR(SinceShown(), 11.1, 1.5 * Frame);
}

} // namespace

// Overlays that must not cross: the back key while a rewarded video covers the screen, a
// video's reward paid to the menu that asked for it only, the pause menu and the shop kept off
// a board that is still moving, an end of game that waits until it can be seen, and one back
// press doing one thing.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "services/SimulatedAdOverlay.h"

#include <gtest/gtest.h>

namespace {

class OverlayCrossingTest : public ::testing::Test {
protected:
    // Plays the board's last move; `withContinue` picks the board that offers a continue.
    void PlayLastMove(bool withContinue) {
        h.SetBoard(withContinue ? TestBoards::LastMoveWithContinue() : TestBoards::LastMoveNoContinue());
        h.Chain({{4, 0}, {4, 1}});
    }
    void EndGameAndSettle() {
        PlayLastMove(false);
        ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 4));
        h.StepSeconds(1.1f);
    }
    void OpenOfferToCountdown() {
        PlayLastMove(true);
        ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 4));
        ASSERT_TRUE(h.StepUntil([&] { return Offer().withAdsBtn->activeInHierarchy(); }, 2));
    }
    // The video's own close control.
    void CloseVideo() {
        ASSERT_TRUE(h.IsClickable(SimulatedAdOverlay::CloseButtonName));
        const Vector2 at = h.UiCentre(SimulatedAdOverlay::CloseButtonName);
        h.PressAt(at);
        h.ReleaseAt(at);
    }
    void OpenShopWithAVideoReady() {
        Setting::SetCoin(10);
        ASSERT_TRUE(h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 3));
        ASSERT_TRUE(h.Click("ShopButton"));
        h.StepSeconds(0.6f);
    }
    static bool VideoShowing() { return AdCtrl::Instance->IsShowingRewardVideo(); }
    static MenuContinueCtrl& Offer() { return *MenuCtrl::Instance->menuContinue; }
    static MenuGameOverCtrl& GameOverMenu() { return *MenuCtrl::Instance->menuGameOver; }
    static MenuBaseCtrl& Pause() { return *MenuCtrl::Instance->menuPause; }
    uint64_t Loads() { return h.GetEngine().SceneLoadCount(); }

    SceneHarness h;
};

// Escape under the game-over video used to start a new game beneath it: the reward then
// reached no menu, and the still-showing video kept the new game from loading its own.
TEST_F(OverlayCrossingTest, TheBackKeyDuringTheGameOverVideoDoesNothingAndTheVideoStillPays) {
    Setting::SetCoin(40);
    EndGameAndSettle();
    ASSERT_TRUE(h.Click("GameOverVideoButton"));
    ASSERT_TRUE(VideoShowing());
    const uint64_t loads = Loads();

    h.Back();
    h.StepSeconds(0.85f);
    h.Back();
    EXPECT_EQ(Loads(), loads) << "no new game under the video";
    EXPECT_TRUE(VideoShowing()) << "the video closes by its own control only";
    EXPECT_TRUE(h.IsActive("MenuGameOver"));

    h.StepSeconds(5);
    CloseVideo();
    h.StepSeconds(1.2f);
    EXPECT_EQ(Setting::GetCoin(), 65);
    EXPECT_EQ(GameOverMenu().coinTxt->text, "65") << "the coins flew in";

    ASSERT_TRUE(h.Click("RestartButton"));
    EXPECT_NE(Loads(), loads);
    EXPECT_TRUE(h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 2))
        << "the next game loads its video";
}

// The video control acts about 0.3 s after the tap: a back press in between used to restart
// the game, and the video then played over the new one and paid nothing.
TEST_F(OverlayCrossingTest, TheBackKeyBetweenTheVideoTapAndTheVideoDoesNothing) {
    Setting::SetCoin(40);
    EndGameAndSettle();
    const uint64_t loads = Loads();
    const Vector2 at = h.UiCentre("GameOverVideoButton");
    h.PressAt(at);
    h.ReleaseAt(at);
    h.Back();
    ASSERT_TRUE(h.StepUntil([] { return VideoShowing(); }, 1)) << "the tapped video plays";
    EXPECT_EQ(Loads(), loads) << "no new game under the video";
    EXPECT_TRUE(h.IsActive("MenuGameOver"));
    h.StepSeconds(5);
    CloseVideo();
    h.StepSeconds(1.2f);
    EXPECT_EQ(Setting::GetCoin(), 65) << "the video pays the menu that asked";
}

// The same on the continue offer, once its decline control shows: the press used to end the
// game, so the revive the player had tapped for never came.
TEST_F(OverlayCrossingTest, TheBackKeyBetweenTheReviveTapAndTheVideoDoesNothing) {
    OpenOfferToCountdown();
    ASSERT_TRUE(h.StepUntil([&] { return Offer().closeBtn->activeInHierarchy(); }, 2));
    const Vector2 at = h.UiCentre("WatchVideoButton");
    h.PressAt(at);
    h.ReleaseAt(at);
    h.Back();
    ASSERT_TRUE(h.StepUntil([] { return VideoShowing(); }, 1)) << "the tapped video plays";
    EXPECT_FALSE(h.Board().IsGameEnded());
    EXPECT_TRUE(h.IsActive("MenuContinue"));
    h.StepSeconds(5);
    CloseVideo();
    h.StepSeconds(0.85f);
    EXPECT_TRUE(h.Board().DidUseContinue()) << "the video pays the offer that asked";
    EXPECT_FALSE(h.Board().IsGameEnded());
    EXPECT_FALSE(h.IsActive("MenuContinue"));
}

// A countdown that runs out during the tap's swell ends the game and takes the tap back: no
// video plays for an offer that has gone, and the loaded one stays for the game-over menu.
TEST_F(OverlayCrossingTest, ACountdownEndingBetweenTheReviveTapAndTheVideoPlaysNone) {
    OpenOfferToCountdown();
    ASSERT_TRUE(h.StepUntil([&] { return Offer().GetCounter() == 0; }, MenuContinueCtrl::TimeCount + 1));
    h.StepSeconds(0.85f);
    ASSERT_FALSE(h.Board().IsGameEnded());
    const Vector2 at = h.UiCentre("WatchVideoButton");
    h.PressAt(at);
    h.ReleaseAt(at);
    h.StepSeconds(1);
    EXPECT_TRUE(h.Board().IsGameEnded());
    EXPECT_FALSE(VideoShowing());
    EXPECT_FALSE(h.Board().DidUseContinue());
    EXPECT_TRUE(AdCtrl::Instance->IsRewardedVideoAvaiable());
}

// The shop closing by the back key fades out for half a second, longer than its video control
// takes to act: the video then played for a shop that had gone and paid nothing.
TEST_F(OverlayCrossingTest, TheBackKeyBetweenTheShopVideoTapAndTheVideoDoesNothing) {
    OpenShopWithAVideoReady();
    const Vector2 at = h.UiCentre("ShopVideoButton");
    h.PressAt(at);
    h.ReleaseAt(at);
    h.Back();
    ASSERT_TRUE(h.StepUntil([] { return VideoShowing(); }, 1)) << "the tapped video plays";
    EXPECT_TRUE(MenuCtrl::Instance->menuShop->IsShowing()) << "the shop waits for its video";
    h.StepSeconds(5);
    CloseVideo();
    h.StepSeconds(1);
    EXPECT_EQ(Setting::GetCoin(), 35) << "the video pays the shop that asked";
}

// Closing the shop by its own control during the video control's swell takes the tap back:
// no video plays for a shop that is no longer there, and the loaded one stays for later.
TEST_F(OverlayCrossingTest, ClosingTheShopBetweenItsVideoTapAndTheVideoPlaysNone) {
    OpenShopWithAVideoReady();
    const Vector2 video = h.UiCentre("ShopVideoButton"), close = h.UiCentre("ShopCloseButton");
    h.PressAt(video);
    h.ReleaseAt(video);
    h.PressAt(close);
    h.ReleaseAt(close);
    h.StepSeconds(1);
    EXPECT_FALSE(VideoShowing());
    EXPECT_FALSE(h.IsActive("MenuShop"));
    EXPECT_TRUE(AdCtrl::Instance->IsRewardedVideoAvaiable());
    EXPECT_EQ(Setting::GetCoin(), 10);
}

// The shop's control acts about 0.3 s after the tap: during the move that ends the game it
// used to open the shop, and the continue offer then opened and counted down beneath it.
TEST_F(OverlayCrossingTest, TheShopDoesNotOpenOverAMoveThatEndsTheGame) {
    PlayLastMove(true);
    ASSERT_TRUE(h.Click("ShopButton"));
    EXPECT_FALSE(h.IsActive("MenuShop"));
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 4));
    EXPECT_FALSE(h.IsActive("MenuShop"));
}

// Both the shop and the continue offer hear every reward; only the one that asked pays it.
TEST_F(OverlayCrossingTest, AVideoPaysOnlyTheMenuThatAskedForIt) {
    Setting::SetCoin(0);
    OpenOfferToCountdown();
    MenuCtrl::Instance->menuShop->Show();   // a shop over the offer, however it got there
    h.StepSeconds(0.6f);
    ASSERT_TRUE(h.Click("ShopVideoButton"));
    ASSERT_TRUE(VideoShowing());
    h.StepSeconds(5.1f);
    CloseVideo();
    h.Step();
    EXPECT_EQ(Setting::GetCoin(), 25) << "the shop's reward, once";
    EXPECT_FALSE(h.Board().DidUseContinue()) << "the offer did not ask for that video";
    EXPECT_TRUE(h.IsActive("MenuContinue"));
    EXPECT_FALSE(h.Board().IsGameEnded());
}

TEST_F(OverlayCrossingTest, PauseDuringAMoveDoesNotOpenAndTheOfferComesWithItsFullCountdown) {
    PlayLastMove(true);
    ASSERT_TRUE(h.Click("PauseButton"));
    EXPECT_FALSE(h.IsActive("MenuPause"));
    h.Back();
    EXPECT_FALSE(h.IsActive("MenuPause")) << "nor by the back key";
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 4));
    EXPECT_EQ(Offer().GetCounter(), MenuContinueCtrl::TimeCount);
}

// An end of game that falls due under the pause menu waits for it: the offer opens when the
// player closes the pause menu, with its whole countdown ahead of it.
TEST_F(OverlayCrossingTest, AnEndDueUnderThePauseMenuWaitsUntilItCloses) {
    PlayLastMove(true);
    Pause().MenuBaseCtrl::Show();   // one that got up before the move began
    h.StepSeconds(15);
    EXPECT_TRUE(h.Board().IsEndWaiting());
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_FALSE(h.Board().IsGameEnded()) << "no countdown ran out unseen";

    ASSERT_TRUE(h.Click("ResumeButton"));
    h.Step();
    ASSERT_TRUE(h.IsActive("MenuContinue"));
    EXPECT_EQ(Offer().GetCounter(), MenuContinueCtrl::TimeCount);
    h.StepSeconds(9);
    EXPECT_FALSE(h.Board().IsGameEnded());
    EXPECT_TRUE(h.StepUntil([&] { return h.Board().IsGameEnded(); }, 3));
}

// With the pause menu over the game-over menu, one back press closed the pause menu and
// started a new game as well.
TEST_F(OverlayCrossingTest, OneBackPressOverPauseAndGameOverOnlyClosesThePauseMenu) {
    EndGameAndSettle();
    Pause().MenuBaseCtrl::Show();
    h.Step();
    const uint64_t loads = Loads();
    h.Back();
    h.Step();
    EXPECT_FALSE(h.IsActive("MenuPause"));
    EXPECT_TRUE(h.IsActive("MenuGameOver"));
    EXPECT_EQ(Loads(), loads);
    h.Back();
    h.Step();
    EXPECT_NE(Loads(), loads) << "the next press starts the new game";
}

// The layout gives the cover no opacity; the theme's colour at start must not make it opaque,
// or the menu cuts in instead of fading.
TEST_F(OverlayCrossingTest, TheGameOverCoverFadesInFromClear) {
    EXPECT_EQ(GameOverMenu().cover->color.a, 0.0f);
    h.Board().GameOver();
    h.StepSeconds(0.25f);
    EXPECT_GT(GameOverMenu().cover->color.a, 0.3f);
    EXPECT_LT(GameOverMenu().cover->color.a, 0.95f);
}

} // namespace

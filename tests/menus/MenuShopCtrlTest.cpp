// The shop in the real game scene: fading in and out, the watch-video control greyed without
// a video, a video that pays 25 and closes the shop, one closed early, and the way back to an
// item that was short of coins.
#include "support/SceneHarness.h"

#include "assets/sound/SoundNames.h"
#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "services/SimulatedAdOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class MenuShopCtrlTest : public ::testing::Test {
protected:
    void WaitForVideo() {
        ASSERT_TRUE(h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 2));
    }
    void OpenShop() {
        ASSERT_TRUE(h.Click("ShopButton"));
        h.StepSeconds(0.5f);
    }
    void CloseVideo() {
        ASSERT_TRUE(h.IsClickable(SimulatedAdOverlay::CloseButtonName));
        const Vector2 at = h.UiCentre(SimulatedAdOverlay::CloseButtonName);
        h.PressAt(at);
        h.ReleaseAt(at);
    }
    MenuShopCtrl& Shop() const { return *MenuCtrl::Instance->menuShop; }
    const CanvasGroup& Group() const { return *Shop().GetComponent<CanvasGroup>(); }
    bool Waiting() const { return Shop().waitPanel->activeInHierarchy(); }
    int CoinSounds() {
        const auto& played = h.Audio().played;
        return static_cast<int>(std::count(played.begin(), played.end(), std::string(SoundNames::RewardCoin)));
    }

    SceneHarness h;
};

TEST_F(MenuShopCtrlTest, OpensFadingInWithTheBalanceAndAReadyVideo) {
    Setting::SetCoin(40);
    WaitForVideo();
    ASSERT_TRUE(h.Click("ShopButton"));
    EXPECT_LT(Group().alpha, 0.2f);
    EXPECT_EQ(Shop().coinTxt->text, "40");
    EXPECT_EQ(Shop().rewardCoinTxt->text, "25");
    h.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Group().alpha, 1.0f);
    EXPECT_FLOAT_EQ(Shop().rewardVideoBtnCg->alpha, 1.0f);
    EXPECT_TRUE(h.IsClickable("ShopVideoButton"));
    ASSERT_TRUE(h.Click("ShopCloseButton"));
    EXPECT_TRUE(h.IsActive("MenuShop")) << "still fading out";
    h.StepSeconds(0.5f);
    EXPECT_FALSE(h.IsActive("MenuShop"));
}

// Availability is read only as the shop opens.
TEST_F(MenuShopCtrlTest, WithoutAVideoTheControlIsGreyedAndTakesNoTouchUntilTheShopReopens) {
    OpenShop();   // before the start-up load is done
    EXPECT_FLOAT_EQ(Shop().rewardVideoBtnCg->alpha, 0.6f);
    EXPECT_FALSE(h.IsClickable("ShopVideoButton"));
    WaitForVideo();
    EXPECT_FLOAT_EQ(Shop().rewardVideoBtnCg->alpha, 0.6f);
    // A tap on it reaches nothing.
    const Vector2 at = h.UiCentre("ShopVideoButton");
    h.PressAt(at);
    h.ReleaseAt(at);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(h.IsActive(SimulatedAdOverlay::RootName));
    EXPECT_FALSE(Waiting());

    ASSERT_TRUE(h.Click("ShopCloseButton"));
    h.StepSeconds(0.6f);
    OpenShop();
    EXPECT_FLOAT_EQ(Shop().rewardVideoBtnCg->alpha, 1.0f);
    EXPECT_TRUE(h.IsClickable("ShopVideoButton"));
}

TEST_F(MenuShopCtrlTest, AVideoThatPaysOutAddsTwentyFiveShowsItOnBothCountersAndClosesTheShop) {
    Setting::SetCoin(10);
    WaitForVideo();
    OpenShop();
    ASSERT_TRUE(h.Click("ShopVideoButton"));
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(h.IsActive(SimulatedAdOverlay::RootName));
    EXPECT_TRUE(AdCtrl::Instance->IsAutoLoadRewardAfterClose());

    ASSERT_TRUE(h.StepUntil([] { return Setting::GetCoin() != 10; }, 6));
    EXPECT_EQ(Setting::GetCoin(), 35);
    EXPECT_EQ(Shop().coinTxt->text, "35") << "before the fade-out";
    EXPECT_EQ(MenuCtrl::Instance->menuBattle->coinTxt->text, "35");
    EXPECT_GT(Group().alpha, 0.9f);
    h.StepSeconds(0.45f);
    EXPECT_EQ(CoinSounds(), 5);
    h.StepSeconds(0.1f);
    EXPECT_FALSE(h.IsActive("MenuShop"));

    // The video is still up; its close comes after the shop has gone, and the next opening
    // is not left waiting for it.
    CloseVideo();
    EXPECT_EQ(Setting::GetCoin(), 35);
    WaitForVideo();
    OpenShop();
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(h.IsClickable("ShopVideoButton"));
}

TEST_F(MenuShopCtrlTest, AVideoClosedEarlyClearsTheWaitAndPaysNothing) {
    Setting::SetCoin(10);
    WaitForVideo();
    OpenShop();
    ASSERT_TRUE(h.Click("ShopVideoButton"));
    h.StepSeconds(1);
    CloseVideo();
    EXPECT_FALSE(Waiting());
    h.StepSeconds(5);
    EXPECT_TRUE(h.IsActive("MenuShop"));
    EXPECT_EQ(Setting::GetCoin(), 10);
    EXPECT_EQ(CoinSounds(), 0);
}

TEST_F(MenuShopCtrlTest, ShortOfCoinsForAnItemAVideoLetsTheItemBeUsedAtTheSamePrice) {
    Setting::SetCoin(5);
    WaitForVideo();
    ASSERT_TRUE(h.Click("DoubleButton"));
    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.IsActive("MenuShop"));
    ASSERT_TRUE(h.Click("ShopVideoButton"));
    ASSERT_TRUE(h.StepUntil([] { return !MenuCtrl::Instance->menuShop->IsShowing(); }, 7));
    CloseVideo();

    EXPECT_EQ(Setting::GetCoin(), 30);
    EXPECT_EQ(MenuCtrl::Instance->menuBattle->GetItemPrice(), Setting::ItemBasePrice);
    // The shop is still fading out, but has let go of the screen: the item button answers.
    ASSERT_TRUE(h.IsActive("MenuShop"));
    ASSERT_TRUE(h.Click("DoubleButton"));
    EXPECT_EQ(h.Board().GetGameState(), GameSate::UsingItem);
    EXPECT_FALSE(MenuCtrl::Instance->menuShop->IsShowing());
}

} // namespace

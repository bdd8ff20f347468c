// The game-over menu in the real game scene: the cover and the figures, the reward offer with
// its coin flight, a video closed early, the rate dialog's turn, the rate control and the back
// key.
#include "support/SceneHarness.h"

#include "assets/sound/SoundNames.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "os/OpenUrl.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "services/SimulatedAdOverlay.h"
#include "services/SocialUtil.h"
#include "util/MathUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The timing checks below allow a few of these, because a change can be seen only at a frame
// boundary.
constexpr float Frame = SceneHarness::FrameSeconds;

// The scene counts its own play on top of this, so PlaysBefore(9) makes the game under test the
// tenth play.
SceneHarness::Options PlaysBefore(int count) {
    SceneHarness::Options o;
    o.playCountBefore = count;
    return o;
}

// A plain class and not a fixture, so that a test which loops over cases can build a fresh scene
// for each one; the fixture below inherits it for the tests that need only one.
class GameOverScene {
public:
    explicit GameOverScene(SceneHarness::Options options = {}) : h(std::move(options)) {}

    // Ends the game; with `withVideo` once the video the scene asked for at start is ready.
    void Open(bool withVideo) {
        // ASSERT_TRUE can leave only a function that returns void, so this helper and CloseVideo
        // report through the test and not through a result.
        if (withVideo) {
            ASSERT_TRUE(h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 2));
        }
        h.Board().GameOver();
        // Taken before any frame runs, so SinceShown counts from the very moment the game ended.
        shownAt = Time::time();
    }
    void OpenAndSettle(bool withVideo) {
        Open(withVideo);
        // The cover is gone about 1.0 s after the end of the game, so 1.1 s leaves the menu open
        // to taps.
        h.StepSeconds(1.1f);
    }
    double SinceShown() const { return Time::time() - shownAt; }
    // Looked up through MenuCtrl::Instance at each call and not kept, so that it also finds the
    // new menu after a restart has loaded the scene again.
    MenuGameOverCtrl& Menu() const { return *MenuCtrl::Instance->menuGameOver; }
    bool RateUp() const { return MenuCtrl::Instance->menuRate->IsShowing(); }
    std::string CoinText() const { return Menu().coinTxt->text; }
    void CloseVideo() {
        // Checked before the tap, which goes to a bare point on the screen: without this a missing
        // button would let the tap land on whatever is there.
        ASSERT_TRUE(h.IsClickable(SimulatedAdOverlay::CloseButtonName));
        const Vector2 at = h.UiCentre(SimulatedAdOverlay::CloseButtonName);
        h.PressAt(at);
        h.ReleaseAt(at);
    }
    // Counts over the whole list of played sounds, not since the last call.
    int RewardSounds() const {
        const auto& played = h.Audio().played;
        return static_cast<int>(std::count(played.begin(), played.end(), std::string(SoundNames::RewardCoin)));
    }

    // Mutable so that const helpers such as RewardSounds can call harness methods that are not
    // const.
    mutable SceneHarness h;
    double shownAt = 0;
};

class MenuGameOverCtrlTest : public ::testing::Test, public GameOverScene {};

TEST_F(MenuGameOverCtrlTest, TheCoverHidesTheBoardBeforeTheFiguresShow) {
    MenuCtrl::Instance->menuBattle->SetScoreVal(1'234'567);
    // Well above the score, so the record is shown as stored; the value needs 64 bits.
    Setting::SetRecord(2'000'000'000'000LL);
    Setting::SetCoin(1234567);
    Open(false);
    EXPECT_TRUE(Menu().cover->entity().activeInHierarchy());
    EXPECT_FALSE(Menu().container->activeSelf());
    // Written at once, under the cover.
    EXPECT_EQ(Menu().scoreTxt->text, MathUtil::AbbreviateNumber(1'234'567));
    EXPECT_EQ(Menu().recordTxt->text, MathUtil::AbbreviateNumber(2'000'000'000'000LL));
    // The comparison above would also hold if AbbreviateNumber gave back the plain digits; this
    // one rules that out.
    EXPECT_NE(Menu().recordTxt->text, "2000000000000");
    EXPECT_EQ(CoinText(), "1234567") << "the balance in full";
    EXPECT_EQ(Menu().rewardCoinTxt->text, "+25");

    // Brackets the moment the content appears: this stops two frames short of 0.5 s, and the three
    // frames further down end one frame past it.
    h.StepSeconds(0.5f - 2 * Frame);
    EXPECT_FALSE(Menu().container->activeSelf());
    EXPECT_NEAR(Menu().cover->color.a, 1.0f, 0.1f);
    h.StepSeconds(3 * Frame);
    EXPECT_TRUE(Menu().container->activeSelf()) << "the content shows once the cover is opaque";
    ASSERT_TRUE(h.StepUntil([&] { return !Menu().cover->entity().activeInHierarchy(); }, 1));
    // The cover takes about half a second to close and as long again to clear, which makes 1.0 s
    // in all.
    EXPECT_NEAR(SinceShown(), 1.0, 2.5 * Frame);
}

TEST_F(MenuGameOverCtrlTest, TheShownRecordIsNeverBelowTheScore) {
    Setting::SetRecord(10);
    // 25 points pass the stored record of 10, so both figures must read 25.
    MenuCtrl::Instance->menuBattle->AddPoint(25);
    OpenAndSettle(false);
    EXPECT_EQ(Menu().scoreTxt->text, "25");
    EXPECT_EQ(Menu().recordTxt->text, "25");
}

TEST(MenuGameOverCtrlRewardOffer, IsThereOnlyWhenAVideoWasReadyAtOpening) {
    for (const bool withVideo : {true, false}) {
        SCOPED_TRACE(withVideo ? "video ready" : "no video");
        GameOverScene s;
        s.OpenAndSettle(withVideo);
        EXPECT_EQ(s.Menu().rewardBtnContainer->activeInHierarchy(), withVideo);
        // Without the offer the other buttons move to y 170; with it they stay at 0.
        EXPECT_EQ(s.Menu().btnsContainer->anchoredPosition(), (Vector2{0, withVideo ? 0.0f : 170.0f}));
        EXPECT_TRUE(s.h.IsClickable("RestartButton"));
        if (withVideo) continue;
        // A video that comes only now is not offered.
        ASSERT_TRUE(s.h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 3));
        EXPECT_FALSE(s.Menu().rewardBtnContainer->activeInHierarchy());
    }
}

TEST_F(MenuGameOverCtrlTest, AWatchedVideoStoresTwentyFiveAtOnceAndFiveCoinsCountThemIn) {
    Setting::SetCoin(100);
    OpenAndSettle(true);
    // Read before the video plays, to be compared after it closes: with automatic loading off, the
    // close must not ask for another one.
    const int loadsBefore = AdCtrl::Instance->LoadRequestCount();
    ASSERT_TRUE(h.Click("GameOverVideoButton"));
    EXPECT_TRUE(h.IsActive(SimulatedAdOverlay::RootName));
    EXPECT_FALSE(Menu().rewardBtn->activeInHierarchy());
    EXPECT_TRUE(Menu().waitting->activeInHierarchy());
    EXPECT_FALSE(AdCtrl::Instance->IsAutoLoadRewardAfterClose());

    // The video pays out at its end.
    ASSERT_TRUE(h.StepUntil([] { return Setting::GetCoin() != 100; }, 6));
    const double rewardAt = Time::time();
    EXPECT_EQ(Setting::GetCoin(), 125) << "stored from the first moment";
    // The balance is already 125, but the text lags behind until the coins land.
    EXPECT_EQ(CoinText(), "100");
    EXPECT_FALSE(Menu().rewardBtnContainer->activeInHierarchy());
    EXPECT_TRUE(Menu().animCoins->activeInHierarchy());

    // Keeps one entry for each change of the text, with its time since the payout. The 1.2 s
    // window outlasts the last coin, due at 0.9 s.
    std::vector<std::pair<double, std::string>> shown;
    while (Time::time() - rewardAt < 1.2) {
        h.Step();
        if (CoinText() != (shown.empty() ? std::string("100") : shown.back().second))
            shown.emplace_back(Time::time() - rewardAt, CoinText());
    }
    const std::vector<std::string> values{"105", "110", "115", "120", "125"};
    // Must stop the test on a mismatch, since the loop below indexes shown by the positions in
    // values.
    ASSERT_EQ(shown.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].second, values[i]);
        // The first coin lands at 0.5 s and the others 0.1 s apart, so the third (i = 2, text 115)
        // is due at 0.7 s.
        EXPECT_NEAR(shown[i].first, 0.5 + 0.1 * static_cast<double>(i), 2.5 * Frame);
    }
    EXPECT_EQ(RewardSounds(), 5);
    for (std::size_t i = 0; i < Menu().animCoins->childCount(); ++i)
        EXPECT_FALSE(Menu().animCoins->GetChild(i)->activeSelf()) << "each coin goes as it lands";
    // With the offer used up, the buttons stand where they do when there was none.
    EXPECT_FLOAT_EQ(Menu().btnsContainer->anchoredPosition().y, 170.0f);

    // The payout came while the video was still up; closing it must neither pay a second time nor
    // load another.
    CloseVideo();
    h.StepSeconds(1);
    EXPECT_EQ(AdCtrl::Instance->LoadRequestCount(), loadsBefore) << "no new video after this one";
    EXPECT_EQ(Setting::GetCoin(), 125);
}

TEST_F(MenuGameOverCtrlTest, AVideoClosedEarlyPaysNothingAndTheMenuKeepsWorking) {
    Setting::SetCoin(100);
    OpenAndSettle(true);
    ASSERT_TRUE(h.Click("GameOverVideoButton"));
    h.StepSeconds(1);
    CloseVideo();
    h.StepSeconds(2);
    EXPECT_EQ(Setting::GetCoin(), 100);
    EXPECT_EQ(CoinText(), "100");
    // The offer is not given back after an early close: the button stays away and the waiting sign
    // stays up, while restart still works.
    EXPECT_FALSE(Menu().rewardBtn->activeInHierarchy());
    EXPECT_TRUE(Menu().waitting->activeInHierarchy());
    const uint64_t loads = h.GetEngine().SceneLoadCount();
    ASSERT_TRUE(h.Click("RestartButton"));
    EXPECT_EQ(h.GetEngine().SceneLoadCount(), loads + 1);
}

// When the rate dialog comes up over the menu: every tenth play, unless the player rated or
// chose never (a flag counts only as 1).
TEST(MenuGameOverCtrlRate, TheDialogComesOnEveryTenthPlayUntilRatedOrNever) {
    struct Case { int playsBefore; int rated; int never; bool shown; };
    // The ninth and eleventh plays (8 and 10 before) bracket the tenth, and the last row shows
    // that a stored 2 blocks nothing.
    const Case cases[] = {
        {9, 0, 0, true}, {10, 0, 0, false}, {19, 0, 0, true}, {8, 0, 0, false},
        {9, 1, 0, false}, {9, 0, 1, false}, {9, 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("play count " + std::to_string(c.playsBefore + 1) + ", rated " + std::to_string(c.rated) +
                     ", never " + std::to_string(c.never));
        GameOverScene s(PlaysBefore(c.playsBefore));
        Prefs::SetInt(SocialUtil::KeyRated, c.rated);
        Prefs::SetInt(SocialUtil::KeyNeverRate, c.never);
        s.Open(false);
        // Same bracket as for the cover: the dialog comes at about 0.5 s, together with the
        // content, and not when the game ends.
        s.h.StepSeconds(0.5f - 2 * Frame);
        EXPECT_FALSE(s.RateUp());
        s.h.StepSeconds(3 * Frame);
        EXPECT_EQ(s.RateUp(), c.shown);
        // Only a real showing is counted, so a play without the dialog leaves the number at 0.
        EXPECT_EQ(SocialUtil::GetRateDialogDisplayNum(), c.shown ? 1 : 0);
        // Lets the cover clear as well, so that the button can be reached.
        s.h.StepSeconds(1);
        if (c.shown) {
            EXPECT_TRUE(s.h.IsClickable("RateLaterButton")) << "on top of the menu";
        }
    }
}

TEST(MenuGameOverCtrlRate, TheRateControlOpensTheStorePageAndTheDialogNeverComesAgain) {
    std::vector<std::string> opened;
    OpenUrl::SetHandler([&](const std::string& url) { opened.push_back(url); });
    GameOverScene s;
    s.OpenAndSettle(false);
    ASSERT_TRUE(s.h.Click("RateButton"));
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.quorvalent.tessavoy"});
    EXPECT_TRUE(SocialUtil::IsRated());

    Setting::SetPlayCount(19);   // the restart makes it the twentieth play
    ASSERT_TRUE(s.h.Click("RestartButton"));
    s.h.Step();   // the new scene starts
    ASSERT_EQ(Setting::GetPlayCount(), 20);
    s.OpenAndSettle(false);
    // A twentieth play would bring the dialog; the rating stored by the button is what holds it
    // back.
    EXPECT_FALSE(s.RateUp());
    // The handler refers to the local vector, so it is removed before that goes out of scope.
    OpenUrl::SetHandler(nullptr);
}

// The back key over the game-over menu: a new game, except while the rate dialog or the theme
// menu is up. Back in the theme menu returns to the game-over menu (and is no restart too).
// Back closes what is over the game-over menu, one thing a press; on the menu itself it restarts.
TEST(MenuGameOverCtrlBackKey, RestartsUnlessTheRateDialogOrTheThemeMenuIsUp) {
    enum class Over { Nothing, RateDialog, ThemeMenu, ShopOverThemeMenu };
    struct Case { const char* name; Over over; bool restarts; bool gameOverUpAfter; };
    const Case cases[] = {
        {"game over alone", Over::Nothing, true, false},
        {"rate dialog", Over::RateDialog, false, true},
        {"theme menu", Over::ThemeMenu, false, true},
        {"shop over the theme menu", Over::ShopOverThemeMenu, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameOverScene s;
        Setting::SetCoin(0);   // a theme not bought sends to the shop
        s.OpenAndSettle(false);
        // Shown directly, with no need for a tenth play.
        if (c.over == Over::RateDialog) MenuCtrl::Instance->menuRate->Show();
        if (c.over == Over::ThemeMenu || c.over == Over::ShopOverThemeMenu) {
            ASSERT_TRUE(s.h.Click("ThemeButton"));
        }
        if (c.over == Over::ShopOverThemeMenu) {
            ASSERT_TRUE(s.h.Click("ThemeSwatch1"));
        }
        // Read after the overlays are open, so that only the back press can add a load.
        const uint64_t loads = s.h.GetEngine().SceneLoadCount();
        s.h.Back();
        s.h.Step(2);
        EXPECT_EQ(s.h.GetEngine().SceneLoadCount(), loads + (c.restarts ? 1 : 0));
        // A restart replaces the scene, so the checks on what stays open are for the other cases.
        if (c.restarts) continue;
        // False for the shop case, because back closes only the shop and the theme menu still
        // stands in place of the game-over menu.
        EXPECT_EQ(s.h.IsActive("MenuGameOver"), c.gameOverUpAfter);
        EXPECT_FALSE(s.RateUp()) << "back closes the rate dialog, as later does";
        EXPECT_EQ(s.h.IsActive("MenuTheme"), c.over == Over::ShopOverThemeMenu);
        EXPECT_FALSE(MenuCtrl::Instance->menuShop->IsShowing());
    }
}

} // namespace

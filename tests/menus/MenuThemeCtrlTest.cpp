// The theme menu in the real game scene, opened from the game-over menu: the swatches and the
// current mark, buying a theme once, applying an owned one, the shop when coins are short, and
// the way back.
#include "support/SceneHarness.h"

#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "support/ChildProcess.h"
#include "support/doubles/DyingPrefs.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "store/sqlite/SqlitePrefs.h"
#include "support/TempDir.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "services/SimulatedAdOverlay.h"
#include "theme/ThemeCtrl.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the theme menu inside a full game scene. The fixture's tests seed coins or bought flags,
// reach the menu through the game-over one, tap swatches and then read the outcome from the menu,
// the current theme and the stored settings. The seeding comes before the menu opens, so its first
// view already has to reflect it. The last test stands apart from the fixture: it buys in a child
// process over an SQLite file and inspects that file from the parent.
class MenuThemeCtrlTest : public ::testing::Test {
protected:
    // The game-over menu with a video offered, then its theme control.
    void OpenThemeMenu(int coins) {
        Setting::SetCoin(coins);
        // Without a video ready the game-over menu would have no offer, and the check that the
        // offer survives the trip to the themes needs one.
        ASSERT_TRUE(h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 2));
        h.Board().GameOver();
        // Gives the game-over menu time to come in before its control is clicked.
        h.StepSeconds(1.1f);
        ASSERT_TRUE(h.Click("ThemeButton"));
        ASSERT_TRUE(h.IsActive("MenuTheme"));
        // The theme menu takes the place of the game-over menu instead of lying over it.
        ASSERT_FALSE(h.IsActive("MenuGameOver"));
    }
    // The control's name carries the id, so 3 clicks ThemeSwatch3. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void Pick(int themeId) { ASSERT_TRUE(h.Click("ThemeSwatch" + std::to_string(themeId))); }
    MenuThemeCtrl& Menu() const { return *MenuCtrl::Instance->menuTheme; }
    // A swatch's position is its theme id, so the id must lie within the swatches.
    const MenuThemeCtrl::Swatch& SwatchOf(int id) const { return Menu().swatches[static_cast<std::size_t>(id)]; }
    int CurTheme() const { return ThemeCtrl::Instance->GetCurThemeId(); }
    // The one swatch marked as in use, or -1 when not exactly one is.
    int Marked() const {
        // The last marked index is kept and the count tells whether it stands alone: marks on 0
        // and 3 give 3 with a count of 2, hence -1.
        int marked = -1, count = 0;
        for (std::size_t i = 0; i < Menu().swatches.size(); ++i)
            if (Menu().swatches[i].currentMark->activeInHierarchy()) marked = static_cast<int>(i), ++count;
        return count == 1 ? marked : -1;
    }
    // A missing key reads as 0, and a stored value other than 1, such as 2, is not a purchase
    // either.
    bool Bought(int id) const { return Prefs::GetInt(Setting::GetBoughtThemeIdKey(id), 0) == 1; }

    // GoogleTest builds a new fixture for each test, so a test starts with its own scene.
    SceneHarness h;
};

TEST_F(MenuThemeCtrlTest, EverySwatchShowsItsThemeAndOnlyTheCurrentOneIsMarked) {
    OpenThemeMenu(0);
    const auto& themes = ThemeCtrl::Instance->themes;
    // The loop below indexes both lists with one id, so it must not start unless their sizes
    // agree.
    ASSERT_EQ(Menu().swatches.size(), themes.size());
    for (std::size_t id = 0; id < themes.size(); ++id) {
        SCOPED_TRACE(id);
        const MenuThemeCtrl::Swatch& s = Menu().swatches[id];
        EXPECT_EQ(s.nameTxt->text, themes[id].displayName);
        EXPECT_EQ(s.face->color, themes[id].bgColor);
        // The expected colour pair is worked out from the second sample number and the count of
        // this theme's own pairs, so it holds for themes with different numbers of colours.
        const auto& pair = themes[id].blockColors[static_cast<std::size_t>(
            BlockCtrl::GetColorIndex(MenuThemeCtrl::SampleNumbers[1], static_cast<int>(themes[id].blockColors.size())))];
        EXPECT_EQ(s.blockAbove[1]->color, pair.blockColorAbove);
        EXPECT_EQ(s.blockTxts[1]->color, themes[id].numberColor);
        const bool free = id == 0 || id == static_cast<std::size_t>(ThemeId::HighContrast);
        EXPECT_EQ(s.priceTag->activeInHierarchy(), !free) << "themes 0 and 8 are always owned";
        // A priced swatch stays clickable even with 0 coins, because picking it is what leads to
        // the shop.
        EXPECT_TRUE(h.IsClickable("ThemeSwatch" + std::to_string(id)));
    }
    EXPECT_EQ(Marked(), 0);
    EXPECT_EQ(h.TextOf("ThemePriceText"), std::to_string(Setting::ThemePrice));
    EXPECT_EQ(h.TextOf("ThemeCoinText"), "0");
}

TEST_F(MenuThemeCtrlTest, TheHighContrastThemeIsFreeToPick) {
    // With no coins at all, the pick can take effect only if no price is asked.
    OpenThemeMenu(0);
    Pick(static_cast<int>(ThemeId::HighContrast));
    EXPECT_EQ(CurTheme(), static_cast<int>(ThemeId::HighContrast));
    EXPECT_EQ(Setting::GetCoin(), 0);
    EXPECT_EQ(Marked(), static_cast<int>(ThemeId::HighContrast));
}

TEST_F(MenuThemeCtrlTest, AThemeIsBoughtOnceAppliedAtOnceAndThenFree) {
    // 1500 pays for one theme at 1000 and leaves 500, too little for a second charge, so the later
    // return to theme 3 works only if it is free.
    OpenThemeMenu(1500);
    Pick(3);
    EXPECT_EQ(Setting::GetCoin(), 500);
    EXPECT_TRUE(Bought(3));
    EXPECT_EQ(CurTheme(), 3);
    // The choice must be stored as well as applied to the running scene.
    EXPECT_EQ(Setting::GetThemeId(), 3);
    EXPECT_EQ(Marked(), 3);
    EXPECT_FALSE(SwatchOf(3).priceTag->activeInHierarchy());
    EXPECT_EQ(h.TextOf("ThemeCoinText"), "500");
    EXPECT_EQ(h.Logs().Count("Theme bought: 3 for 1000 coins"), 1);

    // Moving to theme 0 takes the current mark off theme 3, which then shows that it is owned.
    Pick(0);
    EXPECT_EQ(CurTheme(), 0);
    EXPECT_TRUE(SwatchOf(3).ownedMark->activeInHierarchy());
    Pick(3);
    EXPECT_EQ(CurTheme(), 3);
    EXPECT_EQ(Setting::GetCoin(), 500) << "owned themes cost nothing";
    EXPECT_FALSE(Bought(2));

    // Back at the game-over menu: the new balance, the new colours, the offer as it was.
    ASSERT_TRUE(h.Click("ThemeCloseButton"));
    EXPECT_FALSE(h.IsActive("MenuTheme"));
    ASSERT_TRUE(h.IsActive("MenuGameOver"));
    const MenuGameOverCtrl& gameOver = *MenuCtrl::Instance->menuGameOver;
    EXPECT_EQ(gameOver.coinTxt->text, "500");
    // The menu was hidden while the theme changed, yet it must come back in theme 3's colour.
    EXPECT_EQ(gameOver.bgToChangeColor->color, ThemeCtrl::Instance->themes[3].bgColor);
    EXPECT_TRUE(gameOver.rewardBtnContainer->activeInHierarchy());
    EXPECT_TRUE(h.IsClickable("RestartButton"));
}

TEST_F(MenuThemeCtrlTest, ShortOfCoinsTheShopOpensAndItsVideoCanPayForTheTheme) {
    // 990 is 10 short of the price of 1000.
    OpenThemeMenu(990);
    Pick(5);
    EXPECT_TRUE(MenuCtrl::Instance->menuShop->IsShowing());
    EXPECT_EQ(CurTheme(), 0);
    EXPECT_FALSE(Bought(5));
    // A pick that cannot be paid takes nothing, not even part of the price.
    EXPECT_EQ(Setting::GetCoin(), 990);

    h.StepSeconds(0.5f);
    ASSERT_TRUE(h.Click("ShopVideoButton"));
    // The shop closes itself once the video has paid, while the video's own close control is still
    // to be pressed.
    ASSERT_TRUE(h.StepUntil([] { return !MenuCtrl::Instance->menuShop->IsShowing(); }, 7));
    const Vector2 close = h.UiCentre(SimulatedAdOverlay::CloseButtonName);
    h.PressAt(close);
    h.ReleaseAt(close);
    // 990 plus the video's 25 makes 1015, and the theme menu beneath must show it without being
    // reopened.
    EXPECT_EQ(h.TextOf("ThemeCoinText"), "1015") << "the balance the shop left";

    Pick(5);
    EXPECT_EQ(CurTheme(), 5);
    // 1015 less the price of 1000.
    EXPECT_EQ(Setting::GetCoin(), 15);
}

TEST_F(MenuThemeCtrlTest, AStoredFlagCountsAsBoughtOnlyWhenItIsOne) {
    // Written straight to the store, to put a value there that is neither unset nor bought.
    Prefs::SetInt(Setting::GetBoughtThemeIdKey(4), 2);
    Setting::SetBoughtThemeId(6, true);
    OpenThemeMenu(1000);
    EXPECT_TRUE(SwatchOf(4).priceTag->activeInHierarchy());
    EXPECT_TRUE(SwatchOf(6).ownedMark->activeInHierarchy());
    Pick(6);
    EXPECT_EQ(Setting::GetCoin(), 1000);
    // Theme 4 is charged in full, 1000 down to 0, and its flag goes from 2 to 1.
    Pick(4);
    EXPECT_EQ(Setting::GetCoin(), 0);
    EXPECT_EQ(Prefs::GetInt(Setting::GetBoughtThemeIdKey(4), 0), 1);
}

} // namespace

// The process dies between the two writes of a purchase: the next start finds the coins and no
// theme, never the coins gone without the theme.
TEST(MenuThemePurchase, ADeathBetweenTheDebitAndTheBoughtFlagKeepsTheCoins) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // The purchase runs in a child so that its death does not end the test run. Codes 1 to 3 tell
    // apart no video, a failed click and a purchase that was survived.
    const int status = RunInChild([&] {
        SceneHarness::Options o;
        // The store is given the key of theme 3's bought flag, the write at which the process is
        // to die.
        o.prefs = std::make_unique<DyingPrefs>(SqlitePrefs::Open(file), 0, Setting::GetBoughtThemeIdKey(3));
        o.beforeLoad = [] { Setting::SetCoin(1500); };
        SceneHarness h(std::move(o));
        if (!h.StepUntil([] { return AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 2)) return 1;
        h.Board().GameOver();
        h.StepSeconds(1.1f);
        if (!h.Click("ThemeButton") || !h.Click("ThemeSwatch3")) return 2;
        return 3;   // the purchase should have ended the process
    });
    ASSERT_EQ(status, DyingPrefs::DiedStatus);
    // Opening the same file again stands for the next start of the game.
    Prefs::Install(SqlitePrefs::Open(file));
    // The full 1500 shows that the debit did not outlast the process.
    EXPECT_EQ(Setting::GetCoin(), 1500);
    EXPECT_FALSE(Prefs::HasKey(Setting::GetBoughtThemeIdKey(3)));
    // Swaps the file-backed store for one in memory before the temporary directory goes out of
    // scope.
    Prefs::Install(std::make_unique<MemoryPrefs>());
}


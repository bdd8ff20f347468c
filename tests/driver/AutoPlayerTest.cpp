// The bot gets past every pop-up that can open during play, so a long unattended run never
// stalls on one.
#include "driver/AutoPlayer.h"
#include "menus/MenuBaseCtrl.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/Setting.h"
#include "support/SceneHarness.h"
#include <gtest/gtest.h>
#include <sstream>

TEST(AutoPlayer, DismissesEachPopUpAndPlaysOn) {
    struct Case { const char* name; MenuBaseCtrl* (*menu)(MenuCtrl&); };
    const Case cases[] = {
        {"level-up", [](MenuCtrl& m) -> MenuBaseCtrl* { return m.menuCongrats; }},
        {"pause", [](MenuCtrl& m) -> MenuBaseCtrl* { return m.menuPause; }},
        {"rate", [](MenuCtrl& m) -> MenuBaseCtrl* { return m.menuRate; }},
        {"shop", [](MenuCtrl& m) -> MenuBaseCtrl* { return m.menuShop; }},
        {"tutorial", [](MenuCtrl& m) -> MenuBaseCtrl* { return m.menuTutorial; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        ASSERT_TRUE(MenuCtrl::Instance);
        MenuBaseCtrl* menu = c.menu(*MenuCtrl::Instance);
        ASSERT_TRUE(menu);
        menu->Show();
        std::ostringstream out;
        AutoPlayer bot(1, out);
        const bool moved = h.StepUntil([&] {
            bot.BeforeFrame();
            return h.Board().GetMoveCount() > 0;
        }, 20);
        EXPECT_TRUE(moved);
        EXPECT_FALSE(menu->IsShowing());
    }
}

// Every tenth play the game-over menu opens the rate dialog over itself; with a video ready the
// dialog covers the restart button.
TEST(AutoPlayer, RestartsPastTheRateDialogOverTheGameOverMenu) {
    SceneHarness::Options options;
    options.playCountBefore = Setting::PlayCountToRate - 1;
    SceneHarness h(std::move(options));
    ASSERT_EQ(Setting::GetPlayCount(), Setting::PlayCountToRate);
    h.StepSeconds(3);   // the rewarded video loads
    h.Board().GameOver();
    ASSERT_TRUE(MenuCtrl::Instance && MenuCtrl::Instance->menuRate);
    ASSERT_TRUE(h.StepUntil([] { return MenuCtrl::Instance->menuRate->IsShowing(); }, 2));
    std::ostringstream out;
    AutoPlayer bot(0, out);
    const uint64_t loads = h.GetEngine().SceneLoadCount();
    // Well before the bot's last resort (a restart without a tap) would come in.
    const bool restarted = h.StepUntil([&] {
        bot.BeforeFrame();
        return h.GetEngine().SceneLoadCount() > loads;
    }, 3);
    EXPECT_TRUE(restarted);
}

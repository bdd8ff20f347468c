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

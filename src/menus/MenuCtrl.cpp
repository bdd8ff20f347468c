/*
 * Holds the scene's menus and tells which overlays are up by asking each one's IsShowing at the
 * time of the call. Overlays is the one list behind the hiding at start and both queries, so a
 * menu left out of it would be missed by all three.
 */
#include "menus/MenuCtrl.h"

#include "engine/Entity.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuRateCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuThemeCtrl.h"
#include "menus/MenuTutorialCtrl.h"

MenuCtrl* MenuCtrl::Instance = nullptr;

void MenuCtrl::Awake() { Instance = this; }

void MenuCtrl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::array<MenuBaseCtrl*, MenuCtrl::OverlayCount> MenuCtrl::Overlays() const {
    return {menuCongrats, menuContinue, menuGameOver, menuPause, menuRate, menuTheme, menuShop, menuTutorial, menuStatistics};
}

void MenuCtrl::Start() {
    if (menuBattle) menuBattle->entity().SetActive(true);
    for (MenuBaseCtrl* menu : Overlays())
        if (menu) menu->entity().SetActive(false);
}

// Compares child indexes, which is meaningful only for overlays under the same parent: of two
// showing at 5 and 8, the one at 8 wins. Without a parent the index stays 0.
MenuBaseCtrl* MenuCtrl::TopOverlay() const {
    MenuBaseCtrl* top = nullptr;
    std::size_t topIndex = 0;
    for (MenuBaseCtrl* menu : Overlays()) {
        if (!menu || !menu->IsShowing()) continue;
        const Entity* parent = menu->entity().parent();
        std::size_t index = 0;
        for (std::size_t i = 0; parent && i < parent->childCount(); ++i)
            if (parent->GetChild(i) == &menu->entity()) index = i;
        if (!top || index > topIndex) top = menu, topIndex = index;
    }
    return top;
}

bool MenuCtrl::IsNoMenuShowing() const {
    for (const MenuBaseCtrl* menu : Overlays())
        if (menu && menu->IsShowing()) return false;
    return true;
}

// The menu registry of the game scene: the HUD and the eight overlays, their visibility at start
// and whether an overlay is up.
#pragma once
#include "engine/Component.h"

#include <array>

class MenuBaseCtrl;
class MenuBattleCtrl;
class MenuCongratsCtrl;
class MenuContinueCtrl;
class MenuGameOverCtrl;
class MenuPauseCtrl;
class MenuRateCtrl;
class MenuThemeCtrl;
class MenuShopCtrl;
class MenuStatisticsCtrl;
class MenuTutorialCtrl;

class MenuCtrl : public Component {
public:
    static constexpr int OverlayCount = 9;
    static MenuCtrl* Instance;

    // Scene references.
    MenuBattleCtrl* menuBattle = nullptr;
    MenuCongratsCtrl* menuCongrats = nullptr;
    MenuContinueCtrl* menuContinue = nullptr;
    MenuGameOverCtrl* menuGameOver = nullptr;
    MenuPauseCtrl* menuPause = nullptr;
    MenuRateCtrl* menuRate = nullptr;
    MenuThemeCtrl* menuTheme = nullptr;
    MenuShopCtrl* menuShop = nullptr;
    MenuTutorialCtrl* menuTutorial = nullptr;
    MenuStatisticsCtrl* menuStatistics = nullptr;

    // No overlay is active in the scene (a fading-out menu still counts as up). The HUD is
    // not asked.
    bool IsNoMenuShowing() const;
    // The overlays in the order they are hidden at start and tested: congratulations,
    // continue, game over, pause, rate, theme, shop, tutorial, statistics. Unset ones are nullptr.
    std::array<MenuBaseCtrl*, OverlayCount> Overlays() const;
    // The overlay drawn on top of the others that show (a later sibling on the canvas), or
    // nullptr when none shows.
    MenuBaseCtrl* TopOverlay() const;

protected:
    void Awake() override;
    // After every component of the scene has woken: the HUD up, every overlay down.
    void Start() override;
    void OnDestroy() override;
};

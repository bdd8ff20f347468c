/*
 * Keeps the id of the current theme and pushes that theme's colours into the scene and the menus.
 * Start sends the stored id through SetTheme, which validates it, stores it and then runs both
 * apply steps; these and the getters for the upper face read the theme back through CurTheme.
 */
#include "theme/ThemeCtrl.h"
#include "engine/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "os/Log.h"
#include "profile/Setting.h"

#include <cstddef>
#include <string>

ThemeCtrl* ThemeCtrl::Instance = nullptr;

namespace {
// MenuCtrl::Overlays() lists the theme menu at this slot; it keeps its own colours.
constexpr std::size_t ThemeMenuSlot = 5;
}

void ThemeCtrl::Awake() { Instance = this; }

void ThemeCtrl::Start() { SetTheme(Setting::GetThemeId()); }

void ThemeCtrl::OnDestroy() {
    // An instance that a newer one has replaced must not clear the newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

bool ThemeCtrl::IsValidThemeId(int themeId) const {
    return themeId >= 0 && static_cast<std::size_t>(themeId) < themes.size();
}

const Theme& ThemeCtrl::CurTheme() const {
    // Static, because a reference to it is returned.
    static const Theme fallback;   // a scene configured without themes
    if (!IsValidThemeId(curThemeId)) return fallback;
    return themes[static_cast<std::size_t>(curThemeId)];
}

void ThemeCtrl::SetTheme(int themeId) {
    if (!IsValidThemeId(themeId)) {
        // A damaged or edited profile: show the default theme and store it, so the next start
        // is clean.
        Log::Warning("Unknown theme id: " + std::to_string(themeId) + ", theme 0 is used");
        themeId = 0;
    }
    // Set before the apply steps, which read it through CurTheme. With no themes at all, 0 is
    // still out of range and CurTheme gives its fallback.
    curThemeId = themeId;
    Setting::SetThemeId(themeId);
    ApplyToScene();
    ApplyToMenus();
}

void ThemeCtrl::ApplyToScene() const {
    const Theme& theme = CurTheme();
    if (camera) camera->backgroundColor = theme.bgColor;
    if (mask1) mask1->color = theme.maskColor;
    if (border1) border1->color = theme.borderColor;
}

void ThemeCtrl::ApplyToMenus() const {
    const MenuCtrl* menus = MenuCtrl::Instance;
    // Without menus, only the scene is recoloured.
    if (!menus) return;
    if (menus->menuBattle) menus->menuBattle->ApplyCurTheme();
    const auto overlays = menus->Overlays();
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        // Overlay entries may be null. The slot is compared by position, so it must keep matching
        // the order of Overlays().
        if (i == ThemeMenuSlot || !overlays[i]) continue;
        overlays[i]->ApplyCurTheme();
    }
}

float ThemeCtrl::GetLocalYOfBlockSpriteAboveOfCurTheme() const {
    return CurTheme().blockStyle == BlockStyle::Shadow ? ShadowBlockSpriteAboveLocalY : OutlineBlockSpriteAboveLocalY;
}

Sprite* ThemeCtrl::GetBlockSpriteAboveOfCurTheme() const {
    return CurTheme().blockStyle == BlockStyle::Outline ? blockSprite0 : blockSprite1;
}

Sprite* ThemeCtrl::GetBlockSpriteBelowOfCurTheme() const { return blockSprite2; }

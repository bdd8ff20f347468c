/*
 * Shows, hides and tints a menu, and lets it stop taking input while it is still visible.
 * ReleaseInput marks the menu as closing and switches its CanvasGroup off, which the hit test
 * obeys; TakeInput undoes both. A gate component beside the menu calls TakeInput when the entity
 * is next enabled.
 */
#include "menus/MenuBaseCtrl.h"

#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "services/AdCtrl.h"
#include "theme/ThemeCtrl.h"

const Theme* MenuBaseCtrl::CurTheme() {
    return ThemeCtrl::Instance ? &ThemeCtrl::Instance->CurTheme() : nullptr;
}

void MenuBaseCtrl::ApplyCurTheme() {
    const Theme* theme = CurTheme();
    if (!theme) return;
    if (bgToChangeColor) bgToChangeColor->color = theme->bgColor;
    for (Image* image : imagesToChangeColor)
        if (image) image->color = theme->uiTxtColor;
    for (Text* text : textsToChangeColor)
        if (text) text->color = theme->uiTxtColor;
    // Runs last, so a menu's own colours win over the shared tint.
    ApplyCurThemeAdditionalWork();
}

// Sits beside a menu that once released its input: whenever the menu's entity becomes active
// again, however it was activated, the menu takes touches again.
class MenuInputGate : public Component {
public:
    MenuBaseCtrl* menu = nullptr;

protected:
    void OnEnable() override {
        if (menu) menu->TakeInput();
    }
};

void MenuBaseCtrl::Show() {
    // Needed for a menu shown again while it is still active and closing.
    TakeInput();
    entity().SetActive(true);
}

void MenuBaseCtrl::Hide() { entity().SetActive(false); }

bool MenuBaseCtrl::IsShowing() const { return entity().activeInHierarchy() && !closing; }

void MenuBaseCtrl::ReleaseInput() {
    if (closing) return;
    closing = true;
    // The gate is added once and stays. `menu` is set after AddComponent returns, so an OnEnable
    // run inside that call finds null and cannot undo this release.
    if (!GetComponent<MenuInputGate>()) entity().AddComponent<MenuInputGate>()->menu = this;
    auto* group = GetComponent<CanvasGroup>();
    if (!group) group = entity().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
}

void MenuBaseCtrl::TakeInput() {
    // A menu that has not released its input keeps its group's flags as they were set elsewhere.
    if (!closing) return;
    closing = false;
    if (auto* group = GetComponent<CanvasGroup>()) {
        group->blocksRaycasts = true;
        group->interactable = true;
    }
}

void MenuBaseCtrl::ShowRewardVideoForMe(bool autoLoadAfterClose) const {
    if (AdCtrl::Instance) AdCtrl::Instance->ShowRewardVideo(autoLoadAfterClose, this);
}

bool MenuBaseCtrl::IsMyVideoReward() const { return AdCtrl::Instance && AdCtrl::Instance->IsRewardFor(this); }

void MenuBaseCtrl::OnDestroy() {
    // Withdraws the pointer that ShowRewardVideoForMe handed over, before this object goes.
    if (AdCtrl::Instance) AdCtrl::Instance->ForgetRequester(this);
}

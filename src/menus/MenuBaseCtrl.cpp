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
    ApplyCurThemeAdditionalWork();
}

void MenuBaseCtrl::Show() { entity().SetActive(true); }

void MenuBaseCtrl::Hide() { entity().SetActive(false); }

bool MenuBaseCtrl::IsShowing() const { return entity().activeInHierarchy(); }

void MenuBaseCtrl::ShowRewardVideoForMe(bool autoLoadAfterClose) const {
    if (AdCtrl::Instance) AdCtrl::Instance->ShowRewardVideo(autoLoadAfterClose, this);
}

bool MenuBaseCtrl::IsMyVideoReward() const { return AdCtrl::Instance && AdCtrl::Instance->IsRewardFor(this); }

void MenuBaseCtrl::OnDestroy() {
    if (AdCtrl::Instance) AdCtrl::Instance->ForgetRequester(this);
}

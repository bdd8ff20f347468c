/*
 * Plays the level-up dialog with two separate tween sequences started by Show, one for the sound
 * and one for the pop-in. Awake makes sure both canvas groups exist, because Show fades the dialog
 * in through one and Hide fades the whole menu out through the other. The menu's entity stays
 * active until that closing fade completes.
 */
#include "menus/MenuCongratsCtrl.h"

#include "engine/Entity.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "profile/AudioCtrl.h"
#include "profile/Setting.h"
#include "theme/ColorContrast.h"

#include <string>

void MenuCongratsCtrl::Awake() {
    menuGroup = GetComponent<CanvasGroup>();
    if (!menuGroup) menuGroup = entity().AddComponent<CanvasGroup>();
    if (dialog) {
        dialogGroup = dialog->GetComponent<CanvasGroup>();
        if (!dialogGroup) dialogGroup = dialog->AddComponent<CanvasGroup>();
    }
}

void MenuCongratsCtrl::Show() {
    TakeInput();
    entity().SetActive(true);
    // A fade-out still under way from an earlier close would hide the menu again.
    tw::Kill(&entity());
    if (menuGroup) menuGroup->alpha = 1;
    if (txt) txt->text = std::to_string(Setting::GetCurLv());
    if (!dialog || !dialogGroup) return;

    // Clears the dialog's own tweens before its scale and alpha are reset, since they would
    // otherwise go on changing both.
    tw::Kill(dialog);
    dialog->transform().SetLocalScale({0, 0, 0});
    dialogGroup->alpha = 0;

    Sequence* grow = tw::NewSequence();
    grow->Append(tw::Scale(dialog->transform(), GrowScale, GrowDuration))
        ->Join(tw::Fade(*dialogGroup, 1, GrowDuration))
        ->Append(tw::Scale(dialog->transform(), 1.0f, SettleDuration));

    tw::NewSequence()->AppendInterval(SoundDelay)->AppendCallback([] {
        if (AudioCtrl::Instance) AudioCtrl::Instance->PlayEffect(AudioCtrl::Instance->levelUp, -1);
    })->SetLink(&entity());

    // Counted from the call, the sound comes at 0.1 s, growth runs from 0.4 s to scale 1.1 at 0.8
    // s, and the dialog settles to 1.0 at 1.0 s.
    tw::NewSequence()->AppendInterval(GrowDelay)->Append(grow);
}

void MenuCongratsCtrl::Hide() {
    const MenuCtrl* menus = MenuCtrl::Instance;
    if (menus && menus->menuBattle && menus->menuBattle->lvBarCtrl) menus->menuBattle->lvBarCtrl->UpdateInfo();
    if (!menuGroup) {
        entity().SetActive(false);
        return;
    }
    ReleaseInput();
    tw::Fade(*menuGroup, 0, FadeOutDuration)->OnComplete([this] { entity().SetActive(false); });
}

void MenuCongratsCtrl::ApplyCurThemeAdditionalWork() {
    // A deep shade of the star's own colour, which reads on it whatever the theme.
    if (txt && badgeImg) txt->color = ColorContrast::ShadeWithContrast(badgeImg->color, badgeImg->color, DigitContrast);
}

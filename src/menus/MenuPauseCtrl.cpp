#include "menus/MenuPauseCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/AudioCtrl.h"
#include "util/Motion.h"

void MenuPauseCtrl::OnEnable() {
    UpdateSoundDisplay();
    UpdateMotionDisplay();
}

void MenuPauseCtrl::OnClickReduceMotion() {
    Motion::SetReduced(!Motion::IsReduced());
    UpdateMotionDisplay();
}

void MenuPauseCtrl::UpdateMotionDisplay() {
    const bool reduced = Motion::IsReduced();
    if (reduceMotionTxt) reduceMotionTxt->text = Tr(reduced ? ReduceMotionOn : ReduceMotionOff);
    if (reduceMotionImg) reduceMotionImg->color = reduced ? motionOnColor : motionOffColor;
}

void MenuPauseCtrl::OnClickSound() {
    if (AudioCtrl::Instance) AudioCtrl::Instance->SetEnableEffect(!AudioCtrl::IsEnableEffect());
    UpdateSoundDisplay();
}

// The engine has no switch for a single graphic, so each icon sits on its own entity.
void MenuPauseCtrl::UpdateSoundDisplay() {
    const bool on = AudioCtrl::IsEnableEffect();
    if (soundOnImg) soundOnImg->entity().SetActive(on);
    if (soundOffImg) soundOffImg->entity().SetActive(!on);
}

void MenuPauseCtrl::OnClickResume() { Hide(); }

void MenuPauseCtrl::OnClickRestart() {
    if (BattleCtrl::Instance) BattleCtrl::Instance->Restart();
}

void MenuPauseCtrl::OnClickStatistics() {
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuStatistics) MenuCtrl::Instance->menuStatistics->Show();
}

void MenuPauseCtrl::OnClickTutorial() {
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuTutorial) MenuCtrl::Instance->menuTutorial->Show();
}

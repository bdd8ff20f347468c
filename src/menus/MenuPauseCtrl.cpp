/*
 * Switches sound and reduced motion, moves between the daily and the everyday game, and starts a
 * new game, with a question first if a score would be lost. Enabling the menu redraws its switches
 * and labels from AudioCtrl, Motion and BattleCtrl, because they can change while it is down; the
 * game-over menu switches sound too. The switch handlers change the setting first and then redraw
 * from it, so the display follows the setting and not the click.
 */
#include "menus/MenuPauseCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/AudioCtrl.h"
#include "theme/Theme.h"
#include "util/Motion.h"

void MenuPauseCtrl::OnEnable() {
    UpdateSoundDisplay();
    UpdateMotionDisplay();
    UpdateDailyDisplay();
    // A question still open when the menu went down must not greet the player at the next opening.
    if (confirmPanel) confirmPanel->SetActive(false);
}

void MenuPauseCtrl::UpdateDailyDisplay() {
    const BattleCtrl* board = BattleCtrl::Instance;
    // The label names where the button leads, not the game under way: a daily game shows
    // EverydayCaption. No board counts as not daily.
    if (dailyBtnTxt) dailyBtnTxt->text = Tr(board && board->IsDaily() ? EverydayCaption : DailyCaption);
}

void MenuPauseCtrl::OnClickDaily() {
    BattleCtrl* board = BattleCtrl::Instance;
    if (!board) return;
    if (board->IsDaily()) board->PlayEveryday();
    else board->PlayDaily();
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
    const MenuBattleCtrl* hud = MenuCtrl::Instance ? MenuCtrl::Instance->menuBattle : nullptr;
    // A score of 0 has nothing to lose and restarts at once, as does a menu without its panel or a
    // HUD to read the score from; a score of 1 already asks.
    if (confirmPanel && hud && hud->GetScoreVal() > 0) {
        confirmPanel->SetActive(true);
        return;
    }
    OnClickConfirmNewGame();
}

// Takes only the question away; the pause menu stays up and the game is untouched.
void MenuPauseCtrl::OnClickKeepPlaying() {
    if (confirmPanel) confirmPanel->SetActive(false);
}

void MenuPauseCtrl::OnClickConfirmNewGame() {
    if (BattleCtrl::Instance) BattleCtrl::Instance->Restart();
}

bool MenuPauseCtrl::IsAskingForNewGame() const { return confirmPanel && confirmPanel->activeInHierarchy(); }

void MenuPauseCtrl::OnBack() {
    if (IsAskingForNewGame()) OnClickKeepPlaying();
    else Hide();
}

void MenuPauseCtrl::ApplyCurThemeAdditionalWork() {
    const Theme* theme = CurTheme();
    if (theme && confirmBg) confirmBg->color = theme->bgColor;
}

void MenuPauseCtrl::OnClickStatistics() {
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuStatistics) MenuCtrl::Instance->menuStatistics->Show();
}

void MenuPauseCtrl::OnClickTutorial() {
    if (MenuCtrl::Instance && MenuCtrl::Instance->menuTutorial) MenuCtrl::Instance->menuTutorial->Show();
}

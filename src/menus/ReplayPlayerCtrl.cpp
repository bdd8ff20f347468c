/*
 * Follows the board's watch state and feeds it the replay's actions one at a time. Update compares
 * that state with what the bar shows and switches the bar, the item buttons and the time scale
 * only when they differ. The pause and step controls just set flags, which Update acts on in a
 * later pass.
 */
#include "menus/ReplayPlayerCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuCtrl.h"
#include "text/Translation.h"

#include <string>

void ReplayPlayerCtrl::Show(bool watching) {
    shown = watching;
    if (bar) bar->SetActive(watching);
    if (itemButtons) itemButtons->SetActive(!watching);
    Time::SetTimeScale(watching ? Speed() : 1.0f);
}

void ReplayPlayerCtrl::OnDestroy() {
    // The time scale is global and outlives this component, so a fast watch must not leave its
    // speed behind.
    if (shown) Time::SetTimeScale(1.0f);
}

void ReplayPlayerCtrl::UpdateTexts() {
    const BattleCtrl* board = BattleCtrl::Instance;
    if (pauseTxt) pauseTxt->text = paused ? Tr("PLAY") : Tr("PAUSE");
    if (speedTxt) speedTxt->text = "\u00d7" + std::to_string(static_cast<int>(Speed()));
    if (progressTxt && board)
        progressTxt->text = Tr("REPLAY") + "  " + std::to_string(board->WatchedActionsPlayed()) + " / " +
                            std::to_string(board->WatchedActionCount());
}

void ReplayPlayerCtrl::OnClickPause() {
    paused = !paused;
    UpdateTexts();
}

void ReplayPlayerCtrl::OnClickFaster() {
    // The index wraps round: x1, x2, x4, then x1 again.
    speedIndex = (speedIndex + 1) % Speeds.size();
    if (shown) Time::SetTimeScale(Speed());
    UpdateTexts();
}

// One action, and the watch stays paused after it.
void ReplayPlayerCtrl::OnClickStep() {
    paused = true;
    stepRequested = true;
    UpdateTexts();
}

void ReplayPlayerCtrl::OnClickExit() {
    if (BattleCtrl* board = BattleCtrl::Instance) board->LeaveWatch();
}

void ReplayPlayerCtrl::OnClickPlayToday() {
    if (BattleCtrl* board = BattleCtrl::Instance) board->LeaveWatchForDaily();
}

void ReplayPlayerCtrl::Update() {
    BattleCtrl* board = BattleCtrl::Instance;
    const bool watching = board && board->IsWatching() && !board->IsGameEnded();
    if (watching != shown) Show(watching);
    if (!watching) return;
    UpdateTexts();
    MenuCtrl* menus = MenuCtrl::Instance;
    if (menus && menus->menuCongrats && menus->menuCongrats->IsShowing()) {
        congratsShown += Time::deltaTime();
        if (congratsShown >= CongratsSeconds) menus->menuCongrats->Hide();
        return;
    }
    // Clearing the count here gives each congratulations panel its full time.
    congratsShown = 0;
    // A menu the watcher opened (pause, shop) holds the watch.
    if (menus && !menus->IsNoMenuShowing()) return;
    if (paused && !stepRequested) return;
    wait -= Time::deltaTime();
    // A requested step does not wait for the pause between actions to run out.
    if (wait > 0 && !stepRequested) return;
    // When no action is played, the wait stays run out and the step stays requested, so the next
    // frame tries again.
    if (board->PlayWatchedAction()) {
        wait = ActionPause;
        stepRequested = false;
    }
}

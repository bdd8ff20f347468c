// The game-over menu's replay controls: Watch plays the game again, Share hands its link on.
#include "menus/MenuGameOverCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "daily/DailyShare.h"
#include "os/ShareLink.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayLink.h"
#include "menus/MenuCtrl.h"
#include "text/Translation.h"

// A board without a replay, or no board at all, hides Watch and Share. The daily line is worked
// out afresh here, so Show must run this once the board holds the ended game.
void MenuGameOverCtrl::ShowReplayButtons() {
    const BattleCtrl* board = BattleCtrl::Instance;
    if (replayBtns) replayBtns->SetActive(board && board->GetReplay());
    // Also zeroes the countdown, so a note from an earlier showing does not linger.
    ShowShareNote("");
    if (dailyLineTxt) dailyLineTxt->text = DailyShare::ForDisplay(DailyLine());
    if (dailyBtnTxt) dailyBtnTxt->text = Tr(board && board->IsDaily() ? EverydayCaption : DailyCaption);
}

// The figures come from running the replay again through ReplayCheck, not from the board's own
// state; a replay that fails the check gives an empty line. The board supplies only the puzzle's
// number and whether this game was the daily result.
std::string MenuGameOverCtrl::DailyLine() {
    const BattleCtrl* board = BattleCtrl::Instance;
    const Replay* replay = board && board->IsDaily() ? board->GetReplay() : nullptr;
    if (!replay) return "";
    std::string why;
    const std::optional<ReplayGame> game = ReplayCheck::Run(*replay, why);
    if (!game) return "";
    DailyResult result;
    result.number = board->GetDailyNumber();
    result.score = game->Score();
    result.biggestBlock = game->BiggestBlock();
    result.moves = game->Moves();
    result.boosters = game->ItemsUsed();
    result.continued = game->DidUseContinue();
    result.practice = !board->WasDailyResult();
    return DailyShare::Line(result);
}

void MenuGameOverCtrl::OnTouchBtnDaily() {
    BattleCtrl* board = BattleCtrl::Instance;
    if (!board) return;
    // Tested before IsDaily, so a watched game leaves by its own route whatever kind of game it
    // is.
    if (board->IsWatching()) board->LeaveWatchForDaily();
    else if (board->IsDaily()) board->PlayEveryday();
    else board->PlayDaily();
}

void MenuGameOverCtrl::ShowShareNote(std::string note) {
    // Read before the move below empties the note. Update counts this down and calls back with an
    // empty note, which sets it to 0 and ends the countdown.
    shareNoteLeft = note.empty() ? 0 : ShareNoteSeconds;
    if (shareNoteTxt) shareNoteTxt->text = std::move(note);
}

void MenuGameOverCtrl::OnTouchBtnWatch() {
    if (BattleCtrl* board = BattleCtrl::Instance) board->WatchThisGame();
}

void MenuGameOverCtrl::OnTouchBtnShare() {
    const BattleCtrl* board = BattleCtrl::Instance;
    const Replay* replay = board ? board->GetReplay() : nullptr;
    if (!replay) return;
    // The answer may come in a later frame, from a share sheet, when this menu may be gone.
    ShareLink::Share(DailyLine(), ReplayLink::For(*replay), [](ShareLink::Result result) {
        // Looked up again rather than captured, so the callback holds no pointer to a menu.
        MenuGameOverCtrl* menu = MenuCtrl::Instance ? MenuCtrl::Instance->menuGameOver : nullptr;
        if (!menu || !menu->IsShowing()) return;
        switch (result) {
        case ShareLink::Result::Copied: menu->ShowShareNote(Tr("Copied")); return;
        case ShareLink::Result::Shared: menu->ShowShareNote(Tr("Shared")); return;
        case ShareLink::Result::Failed: menu->ShowShareNote(Tr("The link could not be shared here")); return;
        }
    });
}

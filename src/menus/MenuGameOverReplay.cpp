// The game-over menu's replay controls: Watch plays the game again, Share hands its link on.
#include "menus/MenuGameOverCtrl.h"

#include "board/BattleCtrl.h"
#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "os/ShareLink.h"
#include "replay/ReplayLink.h"
#include "menus/MenuCtrl.h"
#include "text/Translation.h"

void MenuGameOverCtrl::ShowReplayButtons() {
    const BattleCtrl* board = BattleCtrl::Instance;
    if (replayBtns) replayBtns->SetActive(board && board->GetReplay());
    ShowShareNote("");
}

void MenuGameOverCtrl::ShowShareNote(std::string note) {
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
    ShareLink::Share(ReplayLink::For(*replay), [](ShareLink::Result result) {
        MenuGameOverCtrl* menu = MenuCtrl::Instance ? MenuCtrl::Instance->menuGameOver : nullptr;
        if (!menu || !menu->IsShowing()) return;
        switch (result) {
        case ShareLink::Result::Copied: menu->ShowShareNote(Tr("Copied")); return;
        case ShareLink::Result::Shared: menu->ShowShareNote(Tr("Shared")); return;
        case ShareLink::Result::Failed: menu->ShowShareNote(Tr("The link could not be shared here")); return;
        }
    });
}

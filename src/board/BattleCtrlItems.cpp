// The three items and the undo history. The HUD charges each applied item once; while a
// destroy or an undo is being animated, taps, item buttons and the back key wait for it.
#include "board/BattleCtrl.h"

#include "engine/tween/Tween.h"
#include "menus/MenuBattleCtrl.h"
#include "profile/Statistics.h"
#include "view/BlockCtrl.h"

void BattleCtrl::SetStateUsingItem(Item item) {
    if (MenuBattleCtrl* hud = Hud()) hud->SetStateUsingItem(item);
    curGameState = GameSate::UsingItem;
    usingItem = item;
}

void BattleCtrl::SetStateNotUsingItem() {
    if (MenuBattleCtrl* hud = Hud()) hud->SetStateNotUsingItem(usingItem);
    curGameState = GameSate::WaittingInput;
    usingItem = Item::Null;
}

// A watched game's items were paid for when they were played: its price goes up as it did,
// and no coin is taken from the watcher.
void BattleCtrl::ChargeItem() {
    MenuBattleCtrl* hud = Hud();
    if (!hud) return;
    if (isWatching) hud->SetItemPrice(MenuBattleCtrl::NextItemPrice(hud->GetItemPrice()));
    else hud->ConsumeCoinForUsingItem();
}

void BattleCtrl::SavePrevBoardData() {
    prevBoardDataList.push_back(GetBoardData());
    prevMoveNumbers.push_back(moveNumber);
}

void BattleCtrl::UseItemUndo() {
    if (prevBoardDataList.empty()) {
        SetStateNotUsingItem();   // nothing to undo, nothing charged
        return;
    }
    BeginMoveBatch();   // the charge is kept only with the board it paid for
    ChargeItem();
    const DataGrid snapshot = prevBoardDataList.back();
    prevBoardDataList.pop_back();
    // The undone move's number comes back: the same move again draws the same blocks.
    moveNumber = prevMoveNumbers.back();
    prevMoveNumbers.pop_back();
    draws = RandomStream::ForMove(gameSeed, moveNumber);
    replay.Add(ReplayAction::Kind::Undo);
    isItemAnimRunning = true;
    GetSequenceChangeBoardData(snapshot)->OnComplete([this] {
        isItemAnimRunning = false;
        SetStateNotUsingItem();
        KeepSettledBoard();
    });
}

void BattleCtrl::UseItemDestoryBlock(BlockCoor coor) {
    BlockCtrl* block = board[coor.row()][coor.col()];
    if (!block) return;
    BeginMoveBatch();
    ChargeItem();
    SavePrevBoardData();
    replay.AddItem(ReplayAction::Kind::Destroy, coor);
    BeginMoveDraws();
    // The coin goes with the block; it is not collected.
    if (block->HasCoin()) block->ReleaseCoin();
    ReleaseBlock(block);
    board[coor.row()][coor.col()] = nullptr;
    // Stays in item mode through the slide and the refill, which ends it.
    isItemAnimRunning = true;
    ShiftBoard();
}

void BattleCtrl::UseItemDoubleBlockVal(BlockCoor coor) {
    BlockCtrl* block = board[coor.row()][coor.col()];
    // A block at the largest number cannot double: refused like an empty cell, nothing paid.
    if (!block || BoardRules::CalDoubledNumber(block->curNumber()) == block->curNumber()) return;
    BeginMoveBatch();
    ChargeItem();
    SavePrevBoardData();
    replay.AddItem(ReplayAction::Kind::Double, coor);
    BeginMoveDraws();
    block->SetNumber(BoardRules::CalDoubledNumber(block->curNumber()));
    Statistics::RecordBlock(block->curNumber());
    SetStateNotUsingItem();
    KeepSettledBoard();
}

// Chains that outlive a press: built by taps (tap a block, tap each next one, tap the last again
// to merge) or by the keyboard and gamepad cursor. Both go through the same chain step as a
// drag, so lines, preview, sounds, backing up and loop closure behave the same.
#include "board/BattleCtrl.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "menus/MenuCtrl.h"
#include "view/BlockCtrl.h"
#include "view/CursorRingCtrl.h"

#include <algorithm>

// A press goes down on the board (not over a control).
void BattleCtrl::BeginPress() {
    pressResumedChain = false;
    pressOnLastBlock = false;
    pressBlocksSeen = 0;
    if (isChainHeld) {
        const BlockCoor coor = GetBlockCoorAtTouchPos();
        const bool onBoard = coor.row() >= 0 && coor.col() >= 0;
        BlockCtrl* block = onBoard ? board[coor.row()][coor.col()] : nullptr;
        const BlockCtrl* last = connectedBlocks.back();
        const bool isPrevious = connectedBlocks.size() > 1 && block == connectedBlocks[connectedBlocks.size() - 2];
        const bool joins = block && block->curNumber() == last->curNumber() &&
                           IsNeighbourBlocks(coor, GetCoorByBlock(last)) &&
                           (std::find(connectedBlocks.begin(), connectedBlocks.end(), block) ==
                                connectedBlocks.end() ||
                            block == connectedBlocks.front());
        isChainHeld = false;
        if (block && (block == last || isPrevious || joins)) {
            // The press takes the held chain up; the chain step sees its block this frame.
            isMouseDown = true;
            pressResumedChain = true;
            pressOnLastBlock = block == last;
            lastBlockCtrl = pressOnLastBlock ? block : nullptr;
            pressBlocksSeen = pressOnLastBlock ? 1 : 0;
            return;
        }
        // Anywhere else the held chain is let go, and the press starts afresh.
        CancelChain();
    }
    isMouseDown = true;
    connectedBlocks.clear();
    lastBlockCtrl = nullptr;
}

// The finger comes up after a press on the board.
void BattleCtrl::EndPress() {
    isMouseDown = false;
    const bool tap = pressBlocksSeen <= 1;
    if (pressResumedChain && tap && !pressOnLastBlock && !connectedBlocks.empty()) {
        isChainHeld = true;   // a tap that grew or shortened the chain: it waits for the next tap
        return;
    }
    if (!pressResumedChain && tap && connectedBlocks.size() == 1) {
        isChainHeld = true;   // a short press on one block starts a chain by taps
        return;
    }
    MergeConnectedBlocks();
}

void BattleCtrl::CancelChain() {
    MarkChain(false);
    ReleaseAllLines();
    HidePreviewBlock();
    connectedBlocks.clear();
    lastBlockCtrl = nullptr;
    isChainHeld = false;
    isMouseDown = false;
}

// ---- keyboard and gamepad --------------------------------------------------------------

void BattleCtrl::ProcessNavKey() {
    const NavKey key = Input::GetNavKeyDown();
    if (key == NavKey::None) return;
    if (MenuCtrl* menus = MenuCtrl::Instance; menus && !menus->IsNoMenuShowing()) return;
    switch (key) {
    case NavKey::Up: MoveCursor(1, 0); break;   // row 0 is the bottom row
    case NavKey::Down: MoveCursor(-1, 0); break;
    case NavKey::Left: MoveCursor(0, -1); break;
    case NavKey::Right: MoveCursor(0, 1); break;
    case NavKey::Confirm: ConfirmAtCursor(); break;
    case NavKey::Item1: PressHudControl("DoubleButton"); break;
    case NavKey::Item2: PressHudControl("DestroyButton"); break;
    case NavKey::Item3: PressHudControl("UndoButton"); break;
    case NavKey::Pause: PressHudControl("PauseButton"); break;
    default: return;
    }
    Input::UseNavKey();
}

void BattleCtrl::MoveCursor(int dRow, int dCol) {
    // The first key shows where the cursor is before it moves it.
    if (!IsCursorShown()) {
        ShowCursor();
        return;
    }
    cursor = BlockCoor(std::clamp(cursor.row() + dRow, 0, RowNum - 1), std::clamp(cursor.col() + dCol, 0, ColNum - 1));
    ShowCursor();
    if (isChainHeld && curGameState == GameSate::WaittingInput) VisitCell(cursor);
}

void BattleCtrl::ConfirmAtCursor() {
    if (!IsCursorShown()) {
        ShowCursor();
        return;
    }
    if (curGameState == GameSate::UsingItem) {
        if (!isItemAnimRunning) UseCurItemForBlock(cursor);
        return;
    }
    if (curGameState != GameSate::WaittingInput) return;
    if (isChainHeld) {
        isChainHeld = false;
        MergeConnectedBlocks();
        return;
    }
    if (!board[cursor.row()][cursor.col()]) return;
    connectedBlocks.clear();
    lastBlockCtrl = nullptr;
    VisitCell(cursor);
    isChainHeld = !connectedBlocks.empty();
}

// Items and pause by key press the HUD's own controls, so their rules, looks and sound apply.
void BattleCtrl::PressHudControl(const char* name) {
    if (isChainHeld) CancelChain();
    EventSystem::Activate(Engine::Current().FindActive(name));
}

bool BattleCtrl::IsCursorShown() const { return cursorRing && cursorRing->IsShown(); }

void BattleCtrl::ShowCursor() {
    if (!cursorRing) {
        Entity* e = Entity::Create("BoardCursor", BoardContainer);
        cursorRing = e->AddComponent<CursorRingCtrl>();
    }
    cursorRing->ShowAt(GetCellWorldPos(cursor.row(), cursor.col()));
}

void BattleCtrl::HideCursor() {
    if (cursorRing) cursorRing->Hide();
}

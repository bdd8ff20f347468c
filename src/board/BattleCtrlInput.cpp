// Chain input: pointer to cell, growing and backing up the chain, link lines, the preview
// block, loop closure, and taps while an item is selected. The same chain step serves the
// finger, taps and the keyboard cursor (BattleCtrlHeldChain.cpp).
#include "board/BattleCtrl.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "profile/AudioCtrl.h"
#include "theme/ColorContrast.h"
#include "util/ActionUtil.h"
#include "view/BlockCtrl.h"
#include "view/LineCtrl.h"
#include "view/PoolCtrl.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float LineContrast = 3.0f;

// The first cell whose centre lies within half a cell of `value`; -1 when none does.
int CellIndexAt(float value, float origin) {
    constexpr float half = BoardConst::HalfBlockWidth;
    for (int i = 0; i < BoardConst::ColNum; ++i) {
        const float centre = i * BoardConst::BlockWidth + BoardConst::BoardOffset;
        if (centre - half + origin <= value && value < centre + half + origin) return i;
    }
    return -1;
}

} // namespace

BlockCoor BattleCtrl::GetBlockCoorAtTouchPos() const {
    const Camera* camera = Camera::main();
    if (!camera) return {};
    return GetBlockCoorAtWorldPos(camera->ScreenToWorldPoint(Input::mousePosition()));
}

BlockCoor BattleCtrl::GetBlockCoorAtWorldPos(Vector3 world) const {
    // The board container sits at world x 0; only its height is taken into account.
    const float containerY = BoardContainer ? BoardContainer->transform().position().y : 0;
    return {CellIndexAt(world.y, containerY), CellIndexAt(world.x, 0)};
}

void BattleCtrl::ProcessInput() {
    const Camera* camera = Camera::main();
    if (Input::GetMouseButtonDown(0)) {
        HideCursor();   // the pointer took over from the keys
        if (!ActionUtil::IsPointerOverUIObject()) {
            BeginPress();
            if (camera) lastPointerWorld = camera->ScreenToWorldPoint(Input::mousePosition());
        } else if (isChainHeld) {
            CancelChain();   // a control is pressed: the chain is let go
        }
    }
    if (Input::GetMouseButtonUp(0) && isMouseDown) EndPress();
    if (!isMouseDown) {
        ProcessNavKey();
        return;
    }
    if (!camera) return;

    // A pointer sample may jump over cells (a fast flick gives one move event a frame): the
    // chain takes every cell the straight path from the last sample crossed, in order, as if
    // the finger had moved slowly, and stops growing at the first cell that cannot join.
    const Vector3 from = lastPointerWorld;
    const Vector3 to = camera->ScreenToWorldPoint(Input::mousePosition());
    lastPointerWorld = to;
    constexpr float Step = BoardConst::BlockWidth / 16;
    constexpr int MostSteps = 1024;
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / Step)), 1, MostSteps);
    BlockCoor previous;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const BlockCoor coor = GetBlockCoorAtWorldPos(from + (to - from) * t);
        if (coor == previous) continue;
        previous = coor;
        if (coor.row() < 0 || coor.col() < 0) continue;   // beside the grid: the finger may come back
        if (!VisitCell(coor)) return;
        if (curGameState != GameSate::WaittingInput) return;   // a loop closed: the merge takes over
    }
}

bool BattleCtrl::VisitCell(BlockCoor coor) {
    BlockCtrl* block = board[coor.row()][coor.col()];
    if (!block) return false;
    if (block == lastBlockCtrl) return true;
    lastBlockCtrl = block;
    ++pressBlocksSeen;

    // Backing up onto the second-to-last block takes the last one off.
    if (connectedBlocks.size() > 1 && block == connectedBlocks[connectedBlocks.size() - 2]) {
        RemoveBlockFromCurConnectedList(GetCoorByBlock(connectedBlocks.back()));
        PlayConnectSound();
        UpdatePreviewBlock();
        return true;
    }

    if (!connectedBlocks.empty()) {
        const BlockCtrl* first = connectedBlocks.front();
        const BlockCoor last = GetCoorByBlock(connectedBlocks.back());
        if (block->curNumber() != first->curNumber() || !IsNeighbourBlocks(coor, last)) return false;
    }

    if (std::find(connectedBlocks.begin(), connectedBlocks.end(), block) == connectedBlocks.end()) {
        AddBlockToCurConnectedList(coor);
        PlayConnectSound();
        UpdatePreviewBlock();
    }

    // Back on the first block of a chain of three or more: the loop closes and merges itself.
    if (connectedBlocks.size() > 2 && block == connectedBlocks.front()) {
        AddBlockToCurConnectedList(coor);
        PlayConnectSound();
        isChainHeld = false;
        curGameState = GameSate::ProcessingInput;
        tw::DelayedCall(LoopClosureDelay, [this] { ProcessMouseUp(); }, &entity());
    }
    return true;
}

void BattleCtrl::ProcessItemTap() {
    if (isItemAnimRunning) return;
    if (!Input::GetMouseButtonDown(0) || ActionUtil::IsPointerOverUIObject()) return;
    const BlockCoor coor = GetBlockCoorAtTouchPos();
    if (coor.row() >= 0 && coor.col() >= 0) UseCurItemForBlock(coor);
}

void BattleCtrl::AddBlockToCurConnectedList(BlockCoor coor) {
    if (!connectedBlocks.empty()) DrawLineBetweenBlocks(GetCoorByBlock(connectedBlocks.back()), coor);
    connectedBlocks.push_back(board[coor.row()][coor.col()]);
    MarkChain(true);
}

void BattleCtrl::RemoveBlockFromCurConnectedList(BlockCoor coor) {
    if (!connectedBlocks.empty()) RemoveLineBetweenBlocks(coor, coor);
    BlockCtrl* block = board[coor.row()][coor.col()];
    const auto it = std::find(connectedBlocks.begin(), connectedBlocks.end(), block);
    if (it != connectedBlocks.end()) connectedBlocks.erase(it);
    if (block) block->SetChainMark(BlockCtrl::ChainMark::None);
    MarkChain(true);
}

void BattleCtrl::MarkChain(bool marked) {
    for (BlockCtrl* block : connectedBlocks)
        if (block) block->SetChainMark(marked ? BlockCtrl::ChainMark::Chained : BlockCtrl::ChainMark::None);
    // A closed loop holds its first block twice: the first block is last, and takes the merge.
    if (marked && !connectedBlocks.empty()) connectedBlocks.back()->SetChainMark(BlockCtrl::ChainMark::Target);
}

void BattleCtrl::DrawLineBetweenBlocks(BlockCoor coor1, BlockCoor coor2) {
    Entity* line = PoolCtrl::Instance->GetObject(EntityType::Line);
    line->transform().SetParent(&BoardContainer->transform(), true);
    const std::array<Vector3, 2> nodes{GetCellWorldPos(coor1.row(), coor1.col()),
                                       GetCellWorldPos(coor2.row(), coor2.col())};
    LineCtrl* lineCtrl = line->GetComponent<LineCtrl>();
    lineCtrl->SetNodes(nodes);
    // The chain's colour, darkened (or lightened) until it stands out at 3:1 on the faces it joins.
    const Color face = board[coor1.row()][coor1.col()]->GetColor();
    lineCtrl->SetColor(ColorContrast::ShadeWithContrast(face, face, LineContrast));
    connectedLines.push_back(line);
}

// Always the last line: a chain only ever shrinks at its end.
void BattleCtrl::RemoveLineBetweenBlocks(BlockCoor, BlockCoor) {
    if (connectedLines.empty()) return;
    PoolCtrl::Instance->ReleaseObject(connectedLines.back());
    connectedLines.pop_back();
}

void BattleCtrl::ReleaseAllLines() {
    for (Entity* line : connectedLines) PoolCtrl::Instance->ReleaseObject(line);
    connectedLines.clear();
}

void BattleCtrl::UpdatePreviewBlock() {
    if (connectedBlocks.empty()) {
        HidePreviewBlock();
        return;
    }
    previewBlock->entity().SetActive(true);
    const int count = static_cast<int>(connectedBlocks.size());
    previewBlock->SetNumber(CalMergedNumber(connectedBlocks.front()->curNumber(), count));
}

void BattleCtrl::HidePreviewBlock() { previewBlock->entity().SetActive(false); }

void BattleCtrl::PlayConnectSound() const {
    const AudioCtrl* audio = AudioCtrl::Instance;
    if (!audio) return;
    audio->PlayEffect(audio->GetConnectSource(static_cast<int>(connectedBlocks.size())), -1);
}

void BattleCtrl::ProcessMouseUp() {
    isMouseDown = false;
    isChainHeld = false;
    MergeConnectedBlocks();
}

void BattleCtrl::EndProcessingInput() {
    connectedBlocks.clear();
    lastBlockCtrl = nullptr;
    isChainHeld = false;
    curGameState = GameSate::WaittingInput;
}

void BattleCtrl::ToggleUsingItem(Item item) {
    if (item != Item::DoubleBlockVal && item != Item::DestoryBlock && item != Item::Undo) return;
    if (isWatching && !playingWatched) return;   // a watched game takes no items from the HUD
    // A destroy or undo on its way cannot be called back or joined by another item.
    if (isItemAnimRunning) return;
    if (curGameState == GameSate::WaittingInput) {
        SetStateUsingItem(item);
        if (item == Item::Undo) UseItemUndo();
        return;
    }
    if (curGameState == GameSate::UsingItem && item == usingItem) SetStateNotUsingItem();
}

void BattleCtrl::UseCurItemForBlock(BlockCoor coor) {
    if (!board[coor.row()][coor.col()]) return;   // no item acts on an empty cell
    if (usingItem == Item::DoubleBlockVal) UseItemDoubleBlockVal(coor);
    else if (usingItem == Item::DestoryBlock) UseItemDestoryBlock(coor);
}

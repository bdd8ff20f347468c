// A released chain becomes one block: the other blocks slide onto the target, the target takes
// the merged number with a bounce, coins fly off, the score grows; then the columns settle and
// the empty cells get new blocks. Each step starts from the completion of the one before.
#include "board/BattleCtrl.h"
#include "util/Motion.h"

#include "engine/Entity.h"
#include "engine/tween/Tween.h"
#include "menus/MenuBattleCtrl.h"
#include "store/PrefsStore.h"
#include "profile/AudioCtrl.h"
#include "profile/Statistics.h"
#include "view/BlockCtrl.h"

#include <array>
#include <span>

void BattleCtrl::MergeConnectedBlocks() {
    curGameState = GameSate::ProcessingInput;
    ReleaseAllLines();
    MarkChain(false);
    HidePreviewBlock();
    _MergeConnectedBlocks();
}

void BattleCtrl::_MergeConnectedBlocks() {
    // A tap, or a chain backed up to one block, costs nothing and changes nothing.
    if (connectedBlocks.size() < 2) {
        EndProcessingInput();
        return;
    }
    BeginMoveBatch();
    SavePrevBoardData();
    ++moveCount;
    // A closed loop holds its first block twice; it merges into that block.
    if (connectedBlocks.front() == connectedBlocks.back()) connectedBlocks.erase(connectedBlocks.begin());
    RecordChain();
    BeginMoveDraws();

    BlockCtrl* target = connectedBlocks.back();
    const BlockCoor targetCoor = GetCoorByBlock(target);
    const Vector3 targetPos = GetBlockPos(targetCoor.row(), targetCoor.col());

    for (BlockCtrl* block : connectedBlocks)
        if (block->HasCoin()) block->PlayCollectCoinAnim();

    Sequence* slides = tw::NewSequence();
    for (BlockCtrl* block : connectedBlocks) {
        if (block == target) continue;
        // The grid still holds the block in its noted cell when the slide ends: references only
        // move once the whole board has settled. Two words of capture keep the callback off the heap.
        const BlockCoor coor = GetCoorByBlock(block);
        slides->Join(tw::LocalMove(block->transform(), targetPos, MergeDuration)->OnComplete([this, coor] {
            BlockCtrl*& cell = board[coor.row()][coor.col()];
            ReleaseBlock(cell);
            cell = nullptr;
        }));
    }
    slides->AppendCallback([this, target] { OnMergeSlidesDone(target); });
}

// The chain as the replay keeps it: a loop is kept from its second block round to its first,
// which merges the same blocks into the same cell.
void BattleCtrl::RecordChain() {
    std::array<BlockCoor, RowNum * ColNum> cells{};
    std::size_t count = 0;
    for (const BlockCtrl* block : connectedBlocks) cells[count++] = GetCoorByBlock(block);
    replay.AddChain(std::span<const BlockCoor>(cells.data(), count));
}

void BattleCtrl::OnMergeSlidesDone(BlockCtrl* target) {
    const int count = static_cast<int>(connectedBlocks.size());
    target->SetNumber(CalMergedNumber(target->curNumber(), count));
    settlingChain = count;
    settlingNumber = target->curNumber();

    Transform& t = target->transform();
    Sequence* bounce = tw::NewSequence();
    // Reduced motion: the block stays its size, the move takes just as long.
    const float bounceScale = Motion::IsReduced() ? BlockScale : BlockScale * BlockScaleRate;
    bounce->Append(tw::Scale(t, bounceScale, BlockScaleDuration))
        ->AppendCallback([this] { PlayMergeSound(); })
        ->Append(tw::Scale(t, BlockScale, BlockScaleDuration));
    bounce->OnComplete([this, count] {
        if (MenuBattleCtrl* hud = Hud()) hud->AddPoint(count);
        ShiftBoard();
    });
}

void BattleCtrl::PlayMergeSound() const {
    const AudioCtrl* audio = AudioCtrl::Instance;
    if (!audio) return;
    audio->PlayEffect(audio->GetRandomMergeSource(), -1);
}

// Gravity toward row 0. The grid's references move only once the slides are over, so during
// the slide it still shows the cells as they were.
void BattleCtrl::ShiftBoard() {
    BoardRules::GetShiftPlan(GetValueGrid(), pendingShift);
    if (pendingShift.IsStill()) {
        FillToEmpty();
        return;
    }
    Sequence* slides = tw::NewSequence();
    for (const BlockMove& move : pendingShift.moves) {
        BlockCtrl* block = board[move.from.row()][move.from.col()];
        slides->Join(tw::LocalMove(block->transform(), GetBlockPos(move.to.row(), move.to.col()), ShiftDuration));
    }
    slides->OnComplete([this] {
        BoardRules::ApplyShift(board, pendingShift);
        FillToEmpty();
    });
}

void BattleCtrl::FillToEmpty() {
    isItemAnimRunning = false;
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (!board[r][c]) GenBlock(r, c);

    // The move's statistics go with the board it settled into.
    auto batch = Prefs::Batch();
    if (settlingChain > 0) {
        Statistics::RecordMove(settlingChain, settlingNumber);
        settlingChain = settlingNumber = 0;
    }
    StorePlayTime();
    if (IsGameOver()) {
        // The last board is kept with the move: a kill during the death animation or the
        // continue offer brings back this board and its offer. Only GameOver empties it.
        curGameState = GameSate::GameOver;
        KeepSettledBoard();
        GetSequenceDeathAnim()->OnComplete([this] { OnDeathAnimDone(); });
        return;
    }
    if (curGameState == GameSate::UsingItem) SetStateNotUsingItem();
    else EndProcessingInput();
    KeepSettledBoard();
}

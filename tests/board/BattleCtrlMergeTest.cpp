// Merging a released chain: the target's number and bounce, the score, coins, the settling of
// the columns and the refill, along the move's timeline.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "profile/Setting.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Refilled cells are dealt at random from these three values, so the tests check that a new cell
// holds one of them instead of an exact number.
bool IsNewNumber(int n) { return n == 2 || n == 4 || n == 8; }

// rfind with start position 0 can match only at the very beginning, which makes this a prefix
// test: a clip name with a suffix after "merge" still counts.
bool IsMergeSound(const std::string& clip) { return clip.rfind("merge", 0) == 0; }

// Counts over the whole played list, so a test that wants the sounds of one move has to clear the
// list first.
int MergeSounds(const SilentAudio& audio) {
    return static_cast<int>(std::count_if(audio.played.begin(), audio.played.end(), IsMergeSound));
}

// Googletest builds a new fixture, and with it a new harness, for each test, so no board, score or
// sound carries over from one test to the next.
class BattleCtrlMergeTest : public ::testing::Test {
protected:
    BattleCtrl& board() { return h.Board(); }
    SceneHarness h;
};

TEST_F(BattleCtrlMergeTest, ThreeFoursBecomeAnEightAlongTheMovesTimeline) {
    ValueGrid grid = TestBoards::Playable();
    // The last block of the chain is the target. Three fours add up to 12, and the target becomes
    // 8, the largest power of two that fits.
    grid[2][0] = grid[2][1] = grid[2][2] = 4;
    h.SetBoard(grid);
    BlockCtrl* target = board().GetBlock(2, 2);
    BlockCtrl* sliding = board().GetBlock(2, 0);
    // Both positions are read before the release, because the sliding block leaves the board
    // during the merge.
    const float startX = sliding->transform().localPosition().x;
    const float targetX = target->transform().localPosition().x;

    h.Press(2, 0);
    h.DragTo(2, 1);
    h.DragTo(2, 2);
    // Cleared between the last drag and the release, so that nothing played while dragging is
    // counted with the merge sounds.
    h.Audio().played.clear();
    h.Release();
    // 0 s: lines and preview gone, the undo snapshot taken, the state away from input.
    EXPECT_EQ(board().GetGameState(), GameSate::ProcessingInput);
    EXPECT_TRUE(board().GetConnectedLines().empty());
    EXPECT_FALSE(board().GetPreviewBlock()->entity().activeSelf());
    ASSERT_EQ(board().GetPrevBoardDataList().size(), 1u);
    // The undo snapshot has to show the board with its three fours, from before the merge changed
    // anything.
    EXPECT_EQ(BoardRules::ToValueGrid(board().GetPrevBoardDataList()[0]), grid);

    h.StepSeconds(0.2f);   // sliding toward the target
    const float x = sliding->transform().localPosition().x;
    // Strictly between the two ends: the block has left its cell but has not arrived, so a jump
    // straight to the target would fail here.
    EXPECT_GT(x, startX);
    EXPECT_LT(x, targetX);
    EXPECT_EQ(target->curNumber(), 4);

    h.StepSeconds(0.16f);   // 0.36 s: slid away, the target shows 8 and grows
    EXPECT_EQ(board().GetBlock(2, 0), nullptr);
    EXPECT_EQ(board().GetBlock(2, 1), nullptr);
    EXPECT_EQ(target->curNumber(), 8);
    EXPECT_GT(target->transform().localScale().x, BattleCtrl::BlockScale);
    EXPECT_EQ(MergeSounds(h.Audio()), 0);

    h.StepSeconds(0.11f);   // 0.47 s: the merge sound, the score not yet
    EXPECT_EQ(MergeSounds(h.Audio()), 1);
    // The score follows the sound, so it must still be zero at this moment.
    EXPECT_EQ(board().GetScoreVal(), 0);

    h.StepSeconds(0.09f);   // 0.56 s: the score, the columns sliding down
    // One point for each block on the chain, whatever its number: three blocks give 3.
    EXPECT_EQ(board().GetScoreVal(), 3);
    EXPECT_EQ(h.TextOf("ScoreText"), "3");
    EXPECT_FLOAT_EQ(target->transform().localScale().x, BattleCtrl::BlockScale);
    EXPECT_EQ(board().GetGameState(), GameSate::ProcessingInput);

    h.StepSeconds(0.34f);   // 0.9 s: settled and refilled, input again
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    const ValueGrid after = h.Values();
    EXPECT_EQ(after[2][2], 8);
    // Row 0 is the bottom. Columns 0 and 1 each lost their block in row 2, so rows 3 and 4 drop by
    // one and a new number fills row 4.
    for (int col = 0; col < 2; ++col) {
        EXPECT_EQ(after[2][col], grid[3][col]) << "column " << col;
        EXPECT_EQ(after[3][col], grid[4][col]) << "column " << col;
        EXPECT_TRUE(IsNewNumber(after[4][col])) << "column " << col;
    }
    // The target stays in its cell, so column 2 has no hole, and nothing else in columns 2 to 4
    // may have moved.
    for (int row = 0; row < 5; ++row)
        for (int col = 2; col < 5; ++col)
            if (row != 2 || col != 2) {
                EXPECT_EQ(after[row][col], grid[row][col]);
            }
    EXPECT_EQ(board().GetMoveCount(), 1);
}

TEST_F(BattleCtrlMergeTest, VerticalPairMergesIntoTheLowerBlock) {
    ValueGrid grid = TestBoards::Playable();
    grid[1][3] = grid[2][3] = 2;
    h.SetBoard(grid);
    // The chain ends on (1, 3), which makes the lower block the target. The hole opens above it in
    // row 2, and the rest of the column drops into it.
    h.Chain({{2, 3}, {1, 3}});
    h.StepSeconds(1);
    const ValueGrid after = h.Values();
    EXPECT_EQ(after[1][3], 4);
    EXPECT_EQ(after[2][3], grid[3][3]);
    EXPECT_EQ(after[3][3], grid[4][3]);
    EXPECT_TRUE(IsNewNumber(after[4][3]));
    EXPECT_EQ(board().GetScoreVal(), 2);
}

TEST_F(BattleCtrlMergeTest, ClosedLoopOfFourEightsMakes32AndScoresFour) {
    ValueGrid grid = TestBoards::Playable();
    // Four eights in a square add up to exactly 32, so nothing is lost to rounding down.
    grid[3][2] = grid[3][3] = grid[2][3] = grid[2][2] = 8;
    h.SetBoard(grid);
    h.Press(3, 2);
    h.DragTo(3, 3);
    h.DragTo(2, 3);
    h.DragTo(2, 2);
    h.DragTo(3, 2);   // closes the loop on its first block
    // No release is sent: closing the loop starts the merge by itself, and the target is then the
    // first block instead of the last new one.
    h.StepSeconds(1.1f);
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    EXPECT_EQ(h.Values()[2][2], 32);   // the first block, settled one row down
    EXPECT_EQ(board().GetScoreVal(), 4);
}

TEST_F(BattleCtrlMergeTest, EveryCoinOnTheChainIsCollectedOnce) {
    Setting::SetCoin(10);
    ValueGrid numbers = TestBoards::Playable();
    DataGrid grid{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) grid[r][c] = BlockData(numbers[r][c], false);
    grid[1][0] = BlockData(16, true);
    // The middle block carries no coin, so three merged blocks bring only two coins: 10 + 2 = 12.
    grid[1][1] = BlockData(16, false);
    grid[1][2] = BlockData(16, true);   // the target
    grid[4][4] = BlockData(1024, true); // not on the chain
    h.SetBoard(grid);

    h.Chain({{1, 0}, {1, 1}, {1, 2}});
    // The target gives up its coin at the release, before any time has passed, although the
    // counter has not moved yet.
    EXPECT_FALSE(board().GetBlock(1, 2)->HasCoin());
    EXPECT_EQ(Setting::GetCoin(), 10);   // credited when each flight lands
    h.StepSeconds(2.5f);
    EXPECT_EQ(Setting::GetCoin(), 12);
    EXPECT_EQ(h.TextOf("CoinText"), "12");
    EXPECT_FALSE(h.Data()[1][2].HasCoin());
    EXPECT_TRUE(h.Data()[4][4].HasCoin());
}

TEST_F(BattleCtrlMergeTest, WholeBoardOfTwosMergesIntoOneBlockOf32) {
    h.SetBoard(ValueGrid{{{2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}}});
    // A snake through every cell, row by row, ending at (4, 4).
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < 5; ++i) {
            // Even rows run left to right and odd rows right to left, so that each step goes to a
            // neighbour: (0, 4) is followed by (1, 4).
            const int c = r % 2 == 0 ? i : 4 - i;
            if (r == 0 && i == 0) h.Press(r, c);
            else h.DragTo(r, c);
        }
    }
    EXPECT_EQ(board().GetConnectedBlocks().size(), 25u);
    EXPECT_EQ(board().GetConnectedLines().size(), 24u);
    // The preview shows the result before the release: 25 twos add up to 50, which gives 32.
    EXPECT_EQ(board().GetPreviewBlock()->curNumber(), 32);
    BlockCtrl* target = board().GetBlock(4, 4);
    h.Release();
    h.StepSeconds(1.1f);

    EXPECT_EQ(board().GetScoreVal(), 25);
    // The four blocks below the target are merged away, so the same object drops from row 4 to row
    // 0.
    EXPECT_EQ(board().GetBlock(0, 4), target);   // slid down its column
    const ValueGrid after = h.Values();
    EXPECT_EQ(after[0][4], 32);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (r != 0 || c != 4) {
                EXPECT_TRUE(IsNewNumber(after[r][c])) << r << "," << c;
            }
    EXPECT_FALSE(h.Logs().ContainsPart("Add To Pool"));
}

// A chain of one block merges nothing and must leave no undo snapshot behind.
TEST_F(BattleCtrlMergeTest, TapChangesNothing) {
    const ValueGrid grid = TestBoards::Playable();
    h.SetBoard(grid);
    h.Tap(2, 2);
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    EXPECT_TRUE(board().GetPrevBoardDataList().empty());
    h.StepSeconds(1);
    EXPECT_EQ(h.Values(), grid);
    EXPECT_EQ(board().GetScoreVal(), 0);
}

TEST_F(BattleCtrlMergeTest, RecordFollowsTheScoreLive) {
    // The record starts just below the score of a three-block chain, so this single merge passes
    // it without the game ending.
    Setting::SetRecord(2);
    ValueGrid grid = TestBoards::Playable();
    grid[0][0] = grid[0][1] = grid[0][2] = 16;
    h.SetBoard(grid);
    h.Chain({{0, 0}, {0, 1}, {0, 2}});
    h.StepSeconds(1);
    EXPECT_EQ(Setting::GetRecord(), 3);
    EXPECT_EQ(h.TextOf("RecordText"), "3");
}

} // namespace

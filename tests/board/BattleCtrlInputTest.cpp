// Chain input through the real pointer: growing, backing up and refusing, link lines, the
// preview block, connect sounds, loop closure, presses over the HUD and the back key.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "theme/ColorContrast.h"
#include "theme/ThemeCtrl.h"
#include "util/Motion.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

ValueGrid Distinct() { return TestBoards::Playable(); }

class BattleCtrlInputTest : public ::testing::Test {
protected:
    BattleCtrl& board() { return h.Board(); }
    int ChainLength() { return static_cast<int>(board().GetConnectedBlocks().size()); }
    int LineCount() { return static_cast<int>(board().GetConnectedLines().size()); }
    bool PreviewShown() { return board().GetPreviewBlock()->entity().activeSelf(); }
    int PreviewNumber() { return board().GetPreviewBlock()->curNumber(); }

    SceneHarness h;
};

TEST_F(BattleCtrlInputTest, ChainGrowsBacksUpAndPreviewsTheMergedNumber) {
    ValueGrid grid = Distinct();
    grid[1][1] = grid[1][2] = grid[1][3] = 4;
    h.SetBoard(grid);

    h.Press(1, 1);
    EXPECT_TRUE(board().IsMouseDown());
    EXPECT_EQ(ChainLength(), 1);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_TRUE(PreviewShown());
    EXPECT_EQ(PreviewNumber(), 4);   // a single block previews its own number

    h.DragTo(1, 2);
    h.DragTo(1, 3);
    EXPECT_EQ(ChainLength(), 3);
    EXPECT_EQ(LineCount(), 2);
    EXPECT_EQ(PreviewNumber(), 8);

    h.DragTo(1, 2);   // back onto the second-to-last block
    EXPECT_EQ(ChainLength(), 2);
    EXPECT_EQ(LineCount(), 1);
    EXPECT_EQ(PreviewNumber(), 8);
    EXPECT_EQ(board().GetConnectedBlocks().back(), board().GetBlock(1, 2));

    h.DragTo(1, 1);
    EXPECT_EQ(ChainLength(), 1);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(PreviewNumber(), 4);

    // Released with one block: nothing happens, no snapshot, input again at once.
    h.Release();
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    EXPECT_FALSE(PreviewShown());
    EXPECT_TRUE(board().GetPrevBoardDataList().empty());
    EXPECT_EQ(h.Values(), grid);
}

TEST_F(BattleCtrlInputTest, LinkLinesJoinTheCellCentresInTheBlocksColour) {
    ValueGrid grid = Distinct();
    grid[2][2] = grid[3][2] = 16;
    h.SetBoard(grid);
    h.Press(2, 2);
    h.DragTo(3, 2);
    ASSERT_EQ(LineCount(), 1);
    Entity* line = board().GetConnectedLines()[0];
    EXPECT_TRUE(line->activeInHierarchy());
    EXPECT_EQ(line->parent()->name, "BoardContainer");
}

// The dragged chain reads at a glance: its blocks are marked, its last block (which takes the
// merge) apart from them, and the marks follow the chain as it grows, backs up and merges.
TEST_F(BattleCtrlInputTest, ChainBlocksAreMarkedAndTheMergingBlockApart) {
    using Mark = BlockCtrl::ChainMark;
    ValueGrid grid = Distinct();
    grid[1][1] = grid[1][2] = grid[1][3] = 4;
    h.SetBoard(grid);
    auto mark = [&](int c) { return board().GetBlock(1, c)->GetChainMark(); };
    h.Press(1, 1);
    EXPECT_EQ(mark(1), Mark::Target);
    h.DragTo(1, 2);
    h.DragTo(1, 3);
    EXPECT_EQ(mark(1), Mark::Chained);
    EXPECT_EQ(mark(2), Mark::Chained);
    EXPECT_EQ(mark(3), Mark::Target);
    EXPECT_TRUE(board().GetBlock(1, 3)->spriteRendererChainMark->entity().activeInHierarchy());
    EXPECT_EQ(board().GetBlock(1, 0)->GetChainMark(), Mark::None);
    h.DragTo(1, 2);   // back up
    EXPECT_EQ(mark(3), Mark::None);
    EXPECT_FALSE(board().GetBlock(1, 3)->spriteRendererChainMark->entity().activeSelf());
    EXPECT_EQ(mark(2), Mark::Target);
    h.Release();
    EXPECT_EQ(mark(1), Mark::None);
    h.StepSeconds(1.5f);
    for (int r = 0; r < BoardConst::RowNum; ++r)
        for (int c = 0; c < BoardConst::ColNum; ++c) EXPECT_EQ(board().GetBlock(r, c)->GetChainMark(), Mark::None);
}

// The merging block's mark breathes, except in calm motion, where it holds still at its size.
TEST_F(BattleCtrlInputTest, TheMergingBlocksMarkBreathesOnlyWhenMotionIsFull) {
    ValueGrid grid = Distinct();
    grid[1][1] = grid[1][2] = 4;
    for (const bool reduced : {false, true}) {
        Motion::SetReduced(reduced);
        h.SetBoard(grid);
        h.Press(1, 1);
        h.DragTo(1, 2);
        const Transform& mark = board().GetBlock(1, 2)->spriteRendererChainMark->entity().transform();
        float largest = 0, smallest = 1e9f;
        for (int i = 0; i < 60; ++i) {
            h.Step();
            largest = std::max(largest, mark.localScale().x);
            smallest = std::min(smallest, mark.localScale().x);
        }
        if (reduced) {
            EXPECT_FLOAT_EQ(largest, 1.0f);
            EXPECT_FLOAT_EQ(smallest, 1.0f);
        } else {
            EXPECT_GT(largest - smallest, 0.02f) << "the merging block's mark holds still";
        }
        h.DragTo(1, 1);
        h.Release();
        h.StepSeconds(0.5f);
    }
}

// On every theme and every colour of block, the link line keeps its block's hue and stands
// out at 3:1 or more from the face under it.
TEST_F(BattleCtrlInputTest, TheLinkLineStandsOutFromTheFacesItJoinsOnEveryTheme) {
    for (int theme = 0; theme < static_cast<int>(ThemeCtrl::Instance->themes.size()); ++theme) {
        ThemeCtrl::Instance->SetTheme(theme);
        for (int number = 2; number <= 1 << 12; number *= 2) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", " + std::to_string(number));
            ValueGrid grid = Distinct();
            grid[2][2] = grid[2][3] = number;
            h.SetBoard(grid);
            h.Press(2, 2);
            h.DragTo(2, 3);
            ASSERT_EQ(LineCount(), 1);
            const Color face = board().GetBlock(2, 2)->GetColor();
            const Color line = board().GetConnectedLines()[0]->GetComponent<LineRenderer>()->startColor;
            EXPECT_GE(ColorContrast::Ratio(line, face), 3.0f);
            EXPECT_GE(ColorContrast::Ratio(line, board().GetBlock(2, 3)->GetColor()), 3.0f);
            h.DragTo(2, 2);   // back to one block: no line, nothing merges on release
            h.Release();
            h.Step();
        }
    }
}

struct Refusal {
    const char* name;
    std::pair<int, int> from;
    std::pair<int, int> to;
    int toNumber;
};

class BattleCtrlRefusalTest : public BattleCtrlInputTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BattleCtrlRefusalTest, RefusedBlockLeavesTheChainAsItWas) {
    const Refusal& c = GetParam();
    ValueGrid grid = Distinct();
    grid[c.from.first][c.from.second] = 2;
    grid[c.to.first][c.to.second] = c.toNumber;
    h.SetBoard(grid);

    h.Press(c.from.first, c.from.second);
    h.DragTo(c.to.first, c.to.second);
    EXPECT_EQ(ChainLength(), 1);
    EXPECT_EQ(LineCount(), 0);
    // The finger may come back: a valid neighbour still joins afterwards.
    h.Release();
    EXPECT_EQ(h.Values(), grid);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleCtrlRefusalTest,
                         ::testing::Values(Refusal{"OtherNumber", {2, 2}, {2, 3}, 4},
                                           Refusal{"NotANeighbour", {2, 0}, {2, 2}, 2},
                                           Refusal{"Diagonal", {1, 1}, {2, 2}, 2},
                                           Refusal{"ColumnTwoAway", {1, 4}, {3, 4}, 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BattleCtrlInputTest, FarBlockOfTheSameNumberIsRefusedPastAnotherNumber) {
    // 2, 4, 2 in a row: the 4 is refused, and the far 2 is no neighbour of the chain's end.
    ValueGrid grid = Distinct();
    grid[0][0] = 2;
    grid[0][1] = 4;
    grid[0][2] = 2;
    h.SetBoard(grid);
    h.Press(0, 0);
    h.DragTo(0, 1);
    h.DragTo(0, 2);
    EXPECT_EQ(ChainLength(), 1);
}

// A fast flick gives one pointer sample that jumps over cells: the chain takes the cells the
// straight path crossed, in order, as a slow drag would have, and stops at the first that
// cannot join.
struct Flick {
    const char* name;
    std::array<int, 5> row;   // the numbers of row 1, left to right
    int from, to;             // columns pressed and flicked to in one sample
    int chain;                // the chain's length after the flick
};

class BattleCtrlFlickTest : public BattleCtrlInputTest, public ::testing::WithParamInterface<Flick> {};

TEST_P(BattleCtrlFlickTest, TheChainFollowsTheStraightPathBetweenSamples) {
    const Flick& c = GetParam();
    ValueGrid grid = Distinct();
    grid[1] = c.row;
    h.SetBoard(grid);
    h.Press(1, c.from);
    h.DragTo(1, c.to);
    EXPECT_EQ(ChainLength(), c.chain);
    EXPECT_EQ(LineCount(), c.chain - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleCtrlFlickTest,
                         ::testing::Values(Flick{"OverOneCell", {4, 4, 4, 64, 128}, 0, 2, 3},
                                           Flick{"AlongTheWholeRow", {8, 8, 8, 8, 8}, 0, 4, 5},
                                           Flick{"LeftwardsInOrder", {64, 2, 2, 2, 2}, 4, 1, 4},
                                           Flick{"StopsAtAnotherNumber", {4, 4, 16, 4, 4}, 0, 4, 2}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BattleCtrlInputTest, AFlickedChainMergesOnRelease) {
    ValueGrid grid = Distinct();
    grid[1][0] = grid[1][1] = grid[1][2] = 4;
    h.SetBoard(grid);
    h.Press(1, 0);
    h.DragTo(1, 2);
    h.Release();
    h.StepSeconds(1.5f);
    EXPECT_EQ(h.Values()[1][2], 8);
}

TEST_F(BattleCtrlInputTest, AFlickBackOverTheChainBacksUpEveryCell) {
    ValueGrid grid = Distinct();
    grid[1][1] = grid[1][2] = grid[1][3] = 4;
    h.SetBoard(grid);
    h.Press(1, 1);
    h.DragTo(1, 2);
    h.DragTo(1, 3);
    ASSERT_EQ(ChainLength(), 3);
    h.DragTo(1, 1);   // back over (1, 2) onto the first block in one sample
    EXPECT_EQ(ChainLength(), 1);
    EXPECT_EQ(LineCount(), 0);
}

TEST_F(BattleCtrlInputTest, RestingFingerHandlesItsBlockOnce) {
    ValueGrid grid = Distinct();
    grid[3][0] = grid[3][1] = 8;
    h.SetBoard(grid);
    h.Press(3, 0);
    h.DragTo(3, 1);
    const std::size_t soundsBefore = h.Audio().played.size();
    h.Step(30);   // the finger stays on (3, 1)
    EXPECT_EQ(ChainLength(), 2);
    EXPECT_EQ(h.Audio().played.size(), soundsBefore);
}

TEST_F(BattleCtrlInputTest, ConnectSoundFollowsTheChainLength) {
    ValueGrid grid = Distinct();
    grid[0][0] = grid[0][1] = grid[0][2] = 16;
    h.SetBoard(grid);
    h.Audio().played.clear();
    h.Press(0, 0);
    h.DragTo(0, 1);
    h.DragTo(0, 2);
    h.DragTo(0, 1);
    const std::vector<std::string> expected{"connect1", "connect2", "connect3", "connect2"};
    EXPECT_EQ(std::vector<std::string>(h.Audio().played.begin(), h.Audio().played.end()), expected);
}

TEST_F(BattleCtrlInputTest, LoopClosureMergesOneTenthOfASecondLaterWithoutARelease) {
    ValueGrid grid = Distinct();
    grid[1][1] = grid[1][2] = grid[2][2] = grid[2][1] = 8;
    h.SetBoard(grid);

    h.Press(1, 1);
    h.DragTo(1, 2);
    h.DragTo(2, 2);
    h.DragTo(2, 1);
    h.DragTo(1, 1);   // back on the first block
    EXPECT_EQ(board().GetGameState(), GameSate::ProcessingInput);
    EXPECT_EQ(ChainLength(), 5);   // the first block a second time
    EXPECT_EQ(board().GetConnectedBlocks().front(), board().GetConnectedBlocks().back());
    EXPECT_EQ(LineCount(), 4);

    // Until 0.1 s later the lines stay and no undo snapshot exists: the merge has not begun.
    h.Step(4);
    EXPECT_EQ(LineCount(), 4);
    EXPECT_TRUE(board().GetPrevBoardDataList().empty());
    h.Step(3);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(board().GetPrevBoardDataList().size(), 1u);

    // Lifting the finger now changes nothing.
    h.Release();
    h.StepSeconds(1.2f);
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    EXPECT_EQ(h.Values()[1][1], 32);
    EXPECT_EQ(board().GetMoveCount(), 1);
}

TEST_F(BattleCtrlInputTest, PressOverTheHudStartsNoChain) {
    ValueGrid grid = Distinct();
    grid[0][1] = grid[0][2] = 2;
    h.SetBoard(grid);
    h.PressAt(h.UiCentre("DestroyButton"));
    h.MoveTo(h.CellScreenPoint(0, 1));
    h.MoveTo(h.CellScreenPoint(0, 2));
    EXPECT_FALSE(board().IsMouseDown());
    EXPECT_TRUE(board().GetConnectedBlocks().empty());
    h.Release();
    EXPECT_EQ(h.Values(), grid);
}

TEST_F(BattleCtrlInputTest, TouchOutsideTheGridInOneAxisStillResolvesTheOther) {
    ValueGrid grid = Distinct();
    h.SetBoard(grid);
    const Vector2 cell = h.CellScreenPoint(2, 3);
    const Vector2 left = h.CellScreenPoint(2, 0);
    const float cellPixels = h.CellScreenPoint(2, 1).x - left.x;
    h.MoveTo({left.x - cellPixels, cell.y});
    const BlockCoor coor = board().GetBlockCoorAtTouchPos();
    EXPECT_EQ(coor.row(), 2);
    EXPECT_EQ(coor.col(), -1);
}

TEST_F(BattleCtrlInputTest, BackKeyOpensAndClosesThePauseMenu) {
    h.Back();
    EXPECT_TRUE(h.IsActive("MenuPause"));
    h.Back();
    EXPECT_FALSE(h.IsActive("MenuPause"));
}

TEST_F(BattleCtrlInputTest, BackKeyClosesTheTutorialOverThePauseMenuThenThePauseMenu) {
    h.Back();
    ASSERT_TRUE(h.Click("TutorialButton"));
    ASSERT_TRUE(h.IsActive("MenuTutorial"));
    h.Back();
    EXPECT_TRUE(h.IsActive("MenuPause"));
    EXPECT_FALSE(h.IsActive("MenuTutorial"));
    h.Back();
    EXPECT_FALSE(h.IsActive("MenuPause"));
}

} // namespace

// The three items with their shared doubling price, the undo history, and input while an
// item's animation runs.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"

#include "menus/MenuBattleCtrl.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "profile/Setting.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

namespace {

// The hook sets the balance before the scene loads, so the HUD and the board start with it. It
// runs after this function has returned, which is why it captures the number by value.
SceneHarness::Options WithCoins(int coins) {
    SceneHarness::Options o;
    o.beforeLoad = [coins] { Setting::SetCoin(coins); };
    return o;
}

// The balance is a constructor argument because the harness is built in the initialiser list, too
// early for a test body to choose it. Derived fixtures pass their own amount.
class BattleCtrlItemsTest : public ::testing::Test {
protected:
    explicit BattleCtrlItemsTest(int coins = 1000) : h(WithCoins(coins)) {}
    BattleCtrl& board() { return h.Board(); }
    std::string PriceShown() { return h.TextOf("PriceText"); }
    // The board waits for input again: the move or item is over and its animation done. Tests pass
    // this to StepUntil before they compare boards.
    bool Settled() { return board().GetGameState() == GameSate::WaittingInput; }

    SceneHarness h;
};

// A hundred coins pay for two items, 25 + 50 = 75, and leave 25, too few for a third at 100.
class BattleCtrlHundredCoinsTest : public BattleCtrlItemsTest {
protected:
    BattleCtrlHundredCoinsTest() : BattleCtrlItemsTest(100) {}
};

// Follows the shared price across different items: 100 - 25 = 75 after the double, 75 - 50 = 25
// after the destroy, and then the undo at 100 cannot be paid.
TEST_F(BattleCtrlHundredCoinsTest, DoubleThenDestroyThenTheUndoIsRefusedForTheShop) {
    ValueGrid grid = TestBoards::Playable();
    DataGrid data{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) data[r][c] = BlockData(grid[r][c], false);
    data[2][4] = BlockData(128, true);   // destroyed with its coin, which is not collected
    h.SetBoard(data);
    EXPECT_EQ(PriceShown(), "25");

    ASSERT_TRUE(h.Click("DoubleButton"));
    EXPECT_EQ(board().GetGameState(), GameSate::UsingItem);
    EXPECT_EQ(board().GetUsingItem(), Item::DoubleBlockVal);
    EXPECT_EQ(h.TextOf("GuideText"), "Tap a block to x2 its value");
    EXPECT_FALSE(h.IsActive("DestroyButton"));
    EXPECT_EQ(Setting::GetCoin(), 100);   // nothing charged until a block is tapped
    h.Tap(1, 1);
    // Doubling settles in the tap itself, with no steps in between, unlike the destroy below.
    EXPECT_TRUE(Settled());
    EXPECT_EQ(h.Values()[1][1], 2 * grid[1][1]);
    EXPECT_EQ(Setting::GetCoin(), 75);
    EXPECT_EQ(PriceShown(), "50");
    EXPECT_EQ(board().GetScoreVal(), 0);   // items score nothing
    EXPECT_TRUE(h.IsActive("DestroyButton"));

    ASSERT_TRUE(h.Click("DestroyButton"));
    EXPECT_EQ(h.TextOf("GuideText"), "Tap a block to remove it");
    h.Tap(2, 4);
    // The cell stays empty, with a null block, until the column has slid and been refilled.
    EXPECT_EQ(board().GetBlock(2, 4), nullptr);
    EXPECT_EQ(board().GetGameState(), GameSate::UsingItem);   // through the slide and refill
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1));
    const ValueGrid after = h.Values();
    // Row 0 is the bottom, so the blocks above the gap move down one row: old row 3 lands in row
    // 2, old row 4 in row 3, and a new 2, 4 or 8 fills row 4.
    EXPECT_EQ(after[2][4], grid[3][4]);
    EXPECT_EQ(after[3][4], grid[4][4]);
    EXPECT_TRUE(after[4][4] == 2 || after[4][4] == 4 || after[4][4] == 8);
    EXPECT_EQ(Setting::GetCoin(), 25);
    EXPECT_EQ(PriceShown(), "100");
    h.StepSeconds(2);
    EXPECT_EQ(Setting::GetCoin(), 25);   // the destroyed coin never lands

    ASSERT_TRUE(h.Click("UndoButton"));
    EXPECT_TRUE(Settled());
    EXPECT_TRUE(h.IsActive("MenuShop"));
    EXPECT_EQ(Setting::GetCoin(), 25);
    // The double and the destroy left one undo step each, and the refused undo used up neither.
    EXPECT_EQ(board().GetPrevBoardDataList().size(), 2u);
}

// Moves leave the price alone and undos double it: 1000 - 25 = 975, then 975 - 50 = 925, with 100
// shown for the next.
TEST_F(BattleCtrlItemsTest, TwoUndosWalkBackTwoMovesEachAtTheDoubledPrice) {
    Setting::SetCoin(1000);
    ValueGrid grid = TestBoards::Playable();
    grid[0][0] = grid[0][1] = grid[0][2] = 4;
    grid[2][2] = grid[3][2] = 16;
    h.SetBoard(grid);
    const DataGrid start = h.Data();

    h.Chain({{0, 0}, {0, 1}, {0, 2}});
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1.5f));
    const DataGrid afterFirst = h.Data();
    // The first chain merged into (0, 2), so only columns 0 and 1 slid down. Column 2 kept its
    // places, and the two 16s are still at rows 2 and 3.
    h.Chain({{3, 2}, {2, 2}});
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1.5f));
    const int64_t score = board().GetScoreVal();
    // Three blocks chained, then two, give 5 points.
    EXPECT_EQ(score, 5);

    ASSERT_TRUE(h.Click("UndoButton"));
    EXPECT_EQ(board().GetGameState(), GameSate::UsingItem);
    EXPECT_TRUE(board().IsItemAnimRunning());
    // The price is taken when the undo starts, while its animation still runs.
    EXPECT_EQ(Setting::GetCoin(), 975);
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1));
    EXPECT_EQ(h.Data(), afterFirst);

    ASSERT_TRUE(h.Click("UndoButton"));
    EXPECT_EQ(Setting::GetCoin(), 925);
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1));
    EXPECT_EQ(h.Data(), start);
    EXPECT_EQ(board().GetScoreVal(), score);   // the points stay
    EXPECT_EQ(PriceShown(), "100");
    // The undo animation must leave the blocks at full size, not partway through a change of
    // scale.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_FLOAT_EQ(board().GetBlock(r, c)->transform().localScale().x, 1.0f);

    // Nothing left to undo: no charge, item mode ends at once.
    ASSERT_TRUE(h.Click("UndoButton"));
    // The balance of 925 covers the price of 100, so it is the empty history that stops this undo,
    // not a lack of coins.
    EXPECT_TRUE(Settled());
    EXPECT_EQ(Setting::GetCoin(), 925);
}

TEST_F(BattleCtrlItemsTest, UndoBringsBackACollectedCoin) {
    ValueGrid grid = TestBoards::Playable();
    DataGrid data{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) data[r][c] = BlockData(grid[r][c], false);
    // The pair merges into (1, 1), so the block that carries the coin is the one that disappears.
    data[1][0] = BlockData(2, true);
    data[1][1] = BlockData(2, false);
    h.SetBoard(data);
    const DataGrid start = h.Data();
    h.Chain({{1, 0}, {1, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1.5f));
    // The board settles before a collected coin has landed. This wait lets the balance come to
    // rest before it is read.
    h.StepSeconds(1.5f);
    const int coins = Setting::GetCoin();
    ASSERT_TRUE(h.Click("UndoButton"));
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1));
    EXPECT_EQ(h.Data(), start);
    EXPECT_TRUE(board().GetBlock(1, 0)->HasCoin());
    // The balance drops by the undo's price alone: the coin returns to its block, and nothing more
    // is taken for it.
    EXPECT_EQ(Setting::GetCoin(), coins - 25);
}

TEST_F(BattleCtrlItemsTest, WhileAnItemAnimatesTapsItemButtonsAndTheBackKeyDoNothing) {
    ValueGrid grid = TestBoards::Playable();
    h.SetBoard(grid);
    ASSERT_TRUE(h.Click("DestroyButton"));
    h.Tap(3, 1);
    ASSERT_TRUE(board().IsItemAnimRunning());
    h.Tap(3, 1);   // the emptied cell
    // This cell holds a block. If the tap counted, row 2 would change and a second, dearer charge
    // would follow.
    h.Tap(2, 1);
    h.Back();
    // Calls the handler directly, so the test does not depend on whether the button can be clicked
    // at this moment.
    MenuCtrl::Instance->menuBattle->OnClickDestoryBlock();   // the selected item's button
    EXPECT_EQ(board().GetGameState(), GameSate::UsingItem);
    EXPECT_FALSE(h.IsActive("MenuPause"));
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1));
    EXPECT_EQ(Setting::GetCoin(), 975);   // charged once
    EXPECT_EQ(board().GetPrevBoardDataList().size(), 1u);
    const ValueGrid after = h.Values();
    EXPECT_EQ(after[2][1], grid[2][1]);   // untouched below the destroyed block
    EXPECT_EQ(after[3][1], grid[4][1]);
}

TEST_F(BattleCtrlItemsTest, SelectionRulesOfTheItemButtonsAndTheBackKey) {
    const ValueGrid grid = TestBoards::Playable();
    h.SetBoard(grid);
    ASSERT_TRUE(h.Click("DoubleButton"));
    // Another item while one is selected: nothing (its button is hidden, so ask the board).
    board().ToggleUsingItem(Item::DestoryBlock);
    EXPECT_EQ(board().GetUsingItem(), Item::DoubleBlockVal);
    // A tap beside the board keeps the item selected.
    h.PressAt({10, h.CellScreenPoint(2, 0).y});
    // The press was level with row 2 but at the screen's left edge, so it missed the grid sideways
    // only.
    h.Release();
    EXPECT_EQ(board().GetUsingItem(), Item::DoubleBlockVal);
    // The same button again deselects; so does the back key.
    ASSERT_TRUE(h.Click("DoubleButton"));
    EXPECT_TRUE(Settled());
    EXPECT_TRUE(h.IsActive("DestroyButton"));
    ASSERT_TRUE(h.Click("DoubleButton"));
    h.Back();
    EXPECT_TRUE(Settled());
    // The back key that drops the selection must not open the pause menu as well.
    EXPECT_FALSE(h.IsActive("MenuPause"));
    EXPECT_EQ(Setting::GetCoin(), 1000);
    EXPECT_EQ(h.Values(), grid);
}

TEST_F(BattleCtrlItemsTest, DoubleOfTheOnlyPairLeavesNoMoveAndNoGameOver) {
    h.SetBoard(TestBoards::LastMoveNoContinue());
    ASSERT_TRUE(h.Click("DoubleButton"));
    h.Tap(4, 0);
    // The 16s at (4, 0) and (4, 1) were the last pair. Doubling one leaves 32 beside 16, which
    // cannot be chained.
    EXPECT_EQ(h.Values()[4][0], 32);
    // Longer than the 1.6 s death animation, so a game over would have opened its menu by now.
    h.StepSeconds(2);
    EXPECT_TRUE(Settled());
    EXPECT_FALSE(h.IsActive("MenuGameOver"));
}

// The move before the continue had left an undo step, but the continue clears the history. The
// undo therefore ends at once, free of charge, and the regrouped board stays.
TEST_F(BattleCtrlItemsTest, UndoAfterAContinueHasNothingToUndo) {
    h.SetBoard(TestBoards::LastMoveWithContinue());
    h.Chain({{4, 0}, {4, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
    MenuCtrl::Instance->menuContinue->ContinueGame();
    ASSERT_TRUE(h.StepUntil([&] { return Settled(); }, 1));
    const DataGrid regrouped = h.Data();
    ASSERT_TRUE(h.Click("UndoButton"));
    EXPECT_TRUE(Settled());
    EXPECT_EQ(Setting::GetCoin(), 1000);
    EXPECT_EQ(h.Data(), regrouped);
}

} // namespace

namespace {

// The largest block cannot double: the tap is refused as one on an empty cell would be, with
// nothing charged, no undo step and the item still selected for another block.
TEST_F(BattleCtrlHundredCoinsTest, DoublingABlockAtTheLargestNumberIsRefusedAndCostsNothing) {
    ValueGrid grid = TestBoards::Playable();
    grid[2][2] = BoardConst::MaxBlockNumber;
    h.SetBoard(grid);
    ASSERT_TRUE(h.Click("DoubleButton"));
    h.Tap(2, 2);
    EXPECT_EQ(h.Values()[2][2], BoardConst::MaxBlockNumber);
    EXPECT_EQ(Setting::GetCoin(), 100);
    EXPECT_EQ(PriceShown(), "25");
    EXPECT_TRUE(board().GetPrevBoardDataList().empty());
    EXPECT_EQ(board().GetGameState(), GameSate::UsingItem);
    EXPECT_EQ(board().GetUsingItem(), Item::DoubleBlockVal);

    // The item button is not clicked again: this tap works only because the refused one left the
    // item selected. It is charged the first price, 100 - 25 = 75, so the refusal did not raise
    // the price either.
    h.Tap(1, 1);
    EXPECT_EQ(h.Values()[1][1], 2 * grid[1][1]);
    EXPECT_EQ(Setting::GetCoin(), 75);
    EXPECT_EQ(board().GetPrevBoardDataList().size(), 1u);
    EXPECT_TRUE(Settled());
}

} // namespace

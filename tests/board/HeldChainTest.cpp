// Chains without dragging: by taps (tap, tap each next block, tap the last again), and by the
// keyboard or gamepad cursor (arrows move it, Confirm starts and merges, back cancels), plus
// items and pause by key and the menus' keyboard focus.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuFocusCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "profile/Setting.h"
#include "view/BlockCtrl.h"
#include "view/CursorRingCtrl.h"

#include <gtest/gtest.h>

namespace {

SceneHarness::Options WithCoins(int coins) {
    SceneHarness::Options o;
    o.beforeLoad = [coins] { Setting::SetCoin(coins); };
    return o;
}

class HeldChainTest : public ::testing::Test {
protected:
    HeldChainTest() : h(WithCoins(1000)) {}
    BattleCtrl& board() { return h.Board(); }
    int ChainLength() { return static_cast<int>(board().GetConnectedBlocks().size()); }
    int LineCount() { return static_cast<int>(board().GetConnectedLines().size()); }
    bool PreviewShown() { return board().GetPreviewBlock()->entity().activeSelf(); }
    int PreviewNumber() { return board().GetPreviewBlock()->curNumber(); }
    bool PauseShown() { return MenuCtrl::Instance->menuPause->IsShowing(); }
    // Three 4s in a row at (1, 1), (1, 2), (1, 3) on an otherwise matchless board.
    ValueGrid ThreeFours() {
        ValueGrid grid = TestBoards::Playable();
        grid[1][1] = grid[1][2] = grid[1][3] = 4;
        return grid;
    }
    void Keys(std::initializer_list<NavKey> keys) {
        for (NavKey k : keys) h.Key(k);
    }

    SceneHarness h;
};

TEST_F(HeldChainTest, TapsBuildAChainAndATapOnItsLastBlockMerges) {
    h.SetBoard(ThreeFours());
    h.Tap(1, 1);
    EXPECT_TRUE(board().IsChainHeld());
    EXPECT_FALSE(board().IsMouseDown());
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    EXPECT_TRUE(PreviewShown());
    EXPECT_EQ(PreviewNumber(), 4);

    h.Tap(1, 2);
    h.Tap(1, 3);
    EXPECT_EQ(ChainLength(), 3);
    EXPECT_EQ(LineCount(), 2);
    EXPECT_EQ(PreviewNumber(), 8);
    EXPECT_TRUE(board().IsChainHeld());

    h.Tap(1, 2);   // the block before the last: the chain backs up
    EXPECT_EQ(ChainLength(), 2);
    EXPECT_EQ(LineCount(), 1);
    EXPECT_TRUE(board().IsChainHeld());

    h.Tap(1, 2);   // the last block again
    EXPECT_FALSE(board().IsChainHeld());
    h.StepSeconds(1.5f);
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    EXPECT_EQ(h.Values()[1][2], 8);
    EXPECT_EQ(board().GetMoveCount(), 1);
}

TEST_F(HeldChainTest, ATapElsewhereLetsTheChainGoAndOnlyAShortPressStartsTapping) {
    const ValueGrid grid = ThreeFours();
    h.SetBoard(grid);
    h.Tap(1, 1);
    h.Tap(1, 2);
    h.Tap(3, 3);   // not a neighbour of the chain's end: the old chain goes, this block is picked
    EXPECT_EQ(ChainLength(), 1);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(board().GetConnectedBlocks().front(), board().GetBlock(3, 3));
    EXPECT_EQ(h.Values(), grid);

    // A press that dragged away and came back does what it always did: nothing.
    h.Back();   // let the picked block go
    h.Press(1, 1);
    h.DragTo(1, 2);
    h.DragTo(1, 1);
    h.Release();
    EXPECT_FALSE(board().IsChainHeld());
    EXPECT_FALSE(PreviewShown());
    EXPECT_EQ(h.Values(), grid);
}

TEST_F(HeldChainTest, ADragOnFromTheHeldChainMergesAtTheRelease) {
    h.SetBoard(ThreeFours());
    h.Tap(1, 1);
    h.Press(1, 1);
    h.DragTo(1, 2);
    h.DragTo(1, 3);
    h.Release();
    h.StepSeconds(1.5f);
    EXPECT_EQ(h.Values()[1][3], 8);
}

TEST_F(HeldChainTest, PressingAControlLetsTheHeldChainGo) {
    h.SetBoard(ThreeFours());
    h.Tap(1, 1);
    h.Tap(1, 2);
    ASSERT_TRUE(h.Click("PauseButton"));
    EXPECT_FALSE(board().IsChainHeld());
    EXPECT_EQ(LineCount(), 0);
    EXPECT_TRUE(PauseShown());
}

TEST_F(HeldChainTest, TheCursorShowsFirstThenMovesAndStopsAtTheEdges) {
    EXPECT_FALSE(board().IsCursorShown());
    h.Key(NavKey::Left);
    EXPECT_TRUE(board().IsCursorShown());
    EXPECT_EQ(board().GetCursor(), BlockCoor(2, 2));   // shown where it is, not moved
    Keys({NavKey::Left, NavKey::Left, NavKey::Left, NavKey::Up, NavKey::Up, NavKey::Up});
    EXPECT_EQ(board().GetCursor(), BlockCoor(4, 0));   // row 4 is the top row
    Keys({NavKey::Right, NavKey::Down});
    EXPECT_EQ(board().GetCursor(), BlockCoor(3, 1));
    h.Tap(0, 0);   // the pointer takes over
    EXPECT_FALSE(board().IsCursorShown());
}

TEST_F(HeldChainTest, ANewScreenShapeLetsTheHeldChainGoAndMovesTheCursorWithTheBoard) {
    h.SetBoard(ThreeFours());
    h.Tap(1, 1);
    h.Tap(1, 2);
    h.Key(NavKey::Left);   // the cursor shows at (2, 2)
    Screen::SetSize(540, 1170);
    h.Step();
    EXPECT_FALSE(board().IsChainHeld());
    EXPECT_EQ(LineCount(), 0);
    const Entity* ring = h.Find("CursorInner");
    ASSERT_NE(ring, nullptr);
    const auto* side = ring->GetComponent<LineRenderer>();
    const Vector3 centre = board().GetCellWorldPos(2, 2);
    EXPECT_NEAR(side->positions[0].y, centre.y + CursorRingCtrl::HalfSide, 1e-4f) << "the top side, over the new cell";
}

TEST_F(HeldChainTest, KeysBuildBackUpAndMergeAChainAsADragWould) {
    ValueGrid grid = TestBoards::Playable();
    grid[2][2] = grid[2][3] = grid[3][3] = 8;
    h.SetBoard(grid);
    Keys({NavKey::Confirm, NavKey::Confirm});   // show the cursor on (2, 2), then start there
    EXPECT_TRUE(board().IsChainHeld());
    EXPECT_EQ(ChainLength(), 1);
    Keys({NavKey::Right, NavKey::Up});
    EXPECT_EQ(ChainLength(), 3);
    EXPECT_EQ(LineCount(), 2);
    EXPECT_EQ(PreviewNumber(), 16);
    h.Key(NavKey::Left);   // a 64 at (3, 2): the cursor goes there, the chain stays
    EXPECT_EQ(ChainLength(), 3);
    Keys({NavKey::Right, NavKey::Down});   // back on the last block, then onto the one before
    EXPECT_EQ(ChainLength(), 2);
    EXPECT_EQ(PreviewNumber(), 16);
    h.Key(NavKey::Confirm);
    h.StepSeconds(1.5f);
    EXPECT_EQ(h.Values()[2][3], 16);
    EXPECT_FALSE(board().IsChainHeld());
}

TEST_F(HeldChainTest, BackCancelsAHeldOrDraggedChainBeforeItOpensThePause) {
    const ValueGrid grid = ThreeFours();
    h.SetBoard(grid);
    h.Tap(1, 1);
    h.Tap(1, 2);
    h.Back();
    EXPECT_FALSE(board().IsChainHeld());
    EXPECT_EQ(LineCount(), 0);
    EXPECT_FALSE(PreviewShown());
    EXPECT_FALSE(PauseShown());

    h.Press(1, 1);
    h.DragTo(1, 2);
    h.Back();
    EXPECT_FALSE(board().IsMouseDown());
    h.Release();   // lifting the finger afterwards merges nothing
    h.StepSeconds(1);
    EXPECT_EQ(h.Values(), grid);
    EXPECT_FALSE(PauseShown());

    h.Back();
    EXPECT_TRUE(PauseShown());
}

TEST_F(HeldChainTest, ItemsAndPauseByKey) {
    h.SetBoard(TestBoards::Playable());
    h.Key(NavKey::Item1);
    h.StepSeconds(0.4f);   // the HUD's button answers after its zoom
    ASSERT_EQ(board().GetGameState(), GameSate::UsingItem);
    EXPECT_EQ(board().GetUsingItem(), Item::DoubleBlockVal);
    const int before = h.Values()[2][2];
    Keys({NavKey::Confirm, NavKey::Confirm});   // show the cursor, then apply at (2, 2)
    h.StepSeconds(1);
    EXPECT_EQ(h.Values()[2][2], before * 2);
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);

    h.Key(NavKey::Item2);
    h.StepSeconds(0.4f);
    ASSERT_EQ(board().GetUsingItem(), Item::DestoryBlock);
    h.Back();   // deselects, as always
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);

    h.Key(NavKey::Pause);
    h.StepSeconds(0.4f);
    EXPECT_TRUE(PauseShown());
    // The board's keys wait while a menu is up.
    const BlockCoor cursor = board().GetCursor();
    h.Key(NavKey::Left);
    EXPECT_EQ(board().GetCursor(), cursor);
}

TEST_F(HeldChainTest, MenuFocusStartsOnTheMainControlAndKeysMoveAndPressIt) {
    h.Key(NavKey::Pause);
    h.StepSeconds(0.6f);
    ASSERT_TRUE(PauseShown());
    const MenuFocusCtrl& focus = *MenuFocusCtrl::Instance;
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_EQ(focus.Focused()->entity().name, "ResumeButton");
    EXPECT_TRUE(focus.IsRingShown());   // the pause came by key: the focus shows at once

    h.Key(NavKey::Next);
    const std::string second = focus.Focused()->entity().name;
    EXPECT_NE(second, "ResumeButton");
    h.Key(NavKey::Previous);
    EXPECT_EQ(focus.Focused()->entity().name, "ResumeButton");
    h.Key(NavKey::Down);
    EXPECT_EQ(focus.Focused()->entity().name, second);
    h.Key(NavKey::Up);

    h.Key(NavKey::Confirm);
    h.StepSeconds(0.6f);
    EXPECT_FALSE(PauseShown());
    EXPECT_FALSE(focus.IsRingShown());
}

TEST_F(HeldChainTest, TabReachesTheHudAndBackOrAnArrowReturnsToTheBoard) {
    const MenuFocusCtrl& focus = *MenuFocusCtrl::Instance;
    h.Key(NavKey::Next);
    EXPECT_TRUE(focus.HasHudFocus());
    EXPECT_TRUE(focus.IsRingShown());
    ASSERT_NE(focus.Focused(), nullptr);
    h.Back();
    EXPECT_FALSE(focus.HasHudFocus());
    EXPECT_FALSE(PauseShown());   // the back press only left the HUD

    // Tab on to the pause control and press it.
    h.Key(NavKey::Next);
    for (int i = 0; i < 8 && focus.Focused()->entity().name != "PauseButton"; ++i) h.Key(NavKey::Next);
    ASSERT_EQ(focus.Focused()->entity().name, "PauseButton");
    h.Key(NavKey::Confirm);
    h.StepSeconds(0.6f);
    EXPECT_TRUE(PauseShown());
    h.Back();
    h.StepSeconds(0.6f);

    h.Key(NavKey::Next);
    h.Key(NavKey::Left);   // an arrow: the board's cursor takes the keys again
    EXPECT_FALSE(focus.HasHudFocus());
}

TEST_F(HeldChainTest, APointerPressHidesTheMenuFocus) {
    h.Key(NavKey::Pause);
    h.StepSeconds(0.6f);
    ASSERT_TRUE(MenuFocusCtrl::Instance->IsRingShown());
    h.PressAt({5, 5});
    EXPECT_FALSE(MenuFocusCtrl::Instance->IsRingShown());
}

} // namespace

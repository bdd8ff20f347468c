// The end of a game: the out-of-moves look and the death animation, then the continue offer
// or the game-over menu with the score report, the continue's regrouping, and the restart.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"

#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "os/Random.h"
#include "profile/Setting.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* ReportNoContinue = "Game over: score 2, isPlayWithContinue false";

std::vector<std::pair<int, bool>> Multiset(const DataGrid& grid) {
    std::vector<std::pair<int, bool>> values;
    for (const auto& row : grid)
        for (const BlockData& cell : row) values.emplace_back(cell.Number(), cell.HasCoin());
    std::sort(values.begin(), values.end());
    return values;
}

class BattleCtrlGameOverTest : public ::testing::Test {
protected:
    BattleCtrl& board() { return h.Board(); }
    // Plays the last move of the board that the test set: the 16s in the top-left corner.
    void PlayLastMove() { h.Chain({{4, 0}, {4, 1}}); }

    SceneHarness h;
};

TEST_F(BattleCtrlGameOverTest, NoContinuePossibleGoesStraightToTheGameOverMenu) {
    h.SetBoard(TestBoards::LastMoveNoContinue());
    PlayLastMove();
    ASSERT_TRUE(h.StepUntil([&] { return board().GetGameState() == GameSate::GameOver; }, 1));
    EXPECT_EQ(h.TextOf("GuideText"), "Out of move");
    EXPECT_TRUE(h.IsActive("GuideText"));
    EXPECT_FALSE(h.IsActive("DoubleButton"));

    h.StepSeconds(1.55f);   // the death animation lasts 1.6 s
    EXPECT_FALSE(h.IsActive("MenuGameOver"));
    EXPECT_FALSE(h.Logs().ContainsPart("Game over"));
    h.StepSeconds(0.1f);
    EXPECT_TRUE(h.IsActive("MenuGameOver"));
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_TRUE(board().IsGameEnded());
    EXPECT_EQ(h.Logs().Count(ReportNoContinue), 1);
    // Every block ends the pulse at scale 1.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_FLOAT_EQ(board().GetBlock(r, c)->transform().localScale().x, 1.0f);
}

TEST_F(BattleCtrlGameOverTest, ColumnsPulseOneAfterAnotherDuringTheDeathAnimation) {
    h.SetBoard(TestBoards::LastMoveNoContinue());
    PlayLastMove();
    ASSERT_TRUE(h.StepUntil([&] { return board().GetGameState() == GameSate::GameOver; }, 1));
    h.StepSeconds(0.15f);
    EXPECT_GT(board().GetBlock(0, 0)->transform().localScale().x, 1.1f);
    EXPECT_LT(board().GetBlock(0, 4)->transform().localScale().x, 1.1f);   // starts at 0.8 s
    h.StepSeconds(0.8f);
    EXPECT_GT(board().GetBlock(0, 4)->transform().localScale().x, 1.1f);
}

TEST_F(BattleCtrlGameOverTest, ContinueOfferOpensWhenSomeNumberIsOnThreeBlocks) {
    h.SetBoard(TestBoards::LastMoveWithContinue());
    PlayLastMove();
    ASSERT_TRUE(h.StepUntil([&] { return board().GetGameState() == GameSate::GameOver; }, 1));
    board().Continue();   // no offer yet: nothing to continue
    EXPECT_FALSE(board().DidUseContinue());
    h.StepSeconds(1.7f);
    EXPECT_TRUE(h.IsActive("MenuContinue"));
    EXPECT_FALSE(h.IsActive("MenuGameOver"));
    EXPECT_EQ(board().GetGameState(), GameSate::GameOver);
    EXPECT_FALSE(h.Logs().ContainsPart("Game over"));
}

TEST_F(BattleCtrlGameOverTest, LettingTheOfferRunOutEndsTheGameWithoutTheContinue) {
    h.SetBoard(TestBoards::LastMoveWithContinue());
    PlayLastMove();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 13));
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_EQ(h.Logs().Count(ReportNoContinue), 1);
    EXPECT_FALSE(board().DidUseContinue());
}

TEST_F(BattleCtrlGameOverTest, ContinueRegroupsTheSameValuesIntoStacks) {
    DataGrid coins{};
    const ValueGrid numbers = TestBoards::LastMoveWithContinue();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) coins[r][c] = BlockData(numbers[r][c], false);
    coins[0][0] = BlockData(64, true);   // a 64 with a coin, one of three 64s
    coins[2][3] = BlockData(numbers[2][3], true);
    h.SetBoard(coins);
    PlayLastMove();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
    const DataGrid before = h.Data();

    // The continue draws from the game's stream of its next move; the pure rule with that
    // stream tells which stacks it must build.
    RandomStream draws = RandomStream::ForMove(board().GetGameSeed(), board().GetMoveNumber() + 1);
    MenuCtrl::Instance->menuContinue->ContinueGame();
    const DataGrid expected = BoardRules::RegroupForContinue(before, draws);

    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_TRUE(board().DidUseContinue());
    EXPECT_TRUE(h.IsActive("DoubleButton"));   // the HUD is back to play
    EXPECT_EQ(board().GetGameState(), GameSate::GameOver);   // until the board has changed
    h.StepSeconds(0.65f);
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    const DataGrid after = h.Data();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Multiset(after), Multiset(before));
    // Numbers on two or more blocks hang from the top in ascending order: 32 in column 0, 64
    // (on three blocks) in column 1.
    EXPECT_EQ(after[4][0].Number(), 32);
    EXPECT_EQ(after[3][0].Number(), 32);
    EXPECT_EQ(after[4][1].Number(), 64);
    EXPECT_EQ(after[3][1].Number(), 64);
    EXPECT_FALSE(BoardRules::IsGameOver(BoardRules::ToValueGrid(after)));
    EXPECT_TRUE(board().GetPrevBoardDataList().empty());
    ASSERT_NE(board().GetCurGameData(), nullptr);
    EXPECT_TRUE(board().GetCurGameData()->didUseContinue);
}

TEST_F(BattleCtrlGameOverTest, SecondTimeOutOfMovesEndsDirectlyAndReportsTheContinue) {
    h.SetBoard(TestBoards::LastMoveWithContinue());
    PlayLastMove();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
    MenuCtrl::Instance->menuContinue->ContinueGame();
    ASSERT_TRUE(h.StepUntil([&] { return board().GetGameState() == GameSate::WaittingInput; }, 1));

    h.SetBoard(TestBoards::LastMoveWithContinue());
    PlayLastMove();
    h.StepSeconds(2.4f);
    EXPECT_FALSE(h.IsActive("MenuContinue"));
    EXPECT_TRUE(h.IsActive("MenuGameOver"));
    EXPECT_EQ(h.Logs().Count("Game over: score 4, isPlayWithContinue true"), 1);
}

TEST_F(BattleCtrlGameOverTest, RestartClearsTheLevelsExperienceAndTheSavedGameAndDealsANewBoard) {
    Setting::SetCurLv(3);
    Setting::SetCurLvExp(40);
    h.SetBoard(TestBoards::LastMoveNoContinue());
    PlayLastMove();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 3));
    BattleCtrl* old = &board();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("RestartButton"); }, 3));
    ASSERT_TRUE(h.Click("RestartButton"));
    h.Step(2);
    EXPECT_NE(&board(), old);
    EXPECT_EQ(board().GetGameState(), GameSate::WaittingInput);
    EXPECT_EQ(board().GetScoreVal(), 0);
    EXPECT_EQ(Setting::GetCurLvExp(), 0);
    EXPECT_EQ(Setting::GetCurLv(), 3);
    EXPECT_EQ(Setting::GetSavedGameData(), "");
    EXPECT_EQ(Setting::GetPlayCount(), 3);
    EXPECT_FALSE(h.IsActive("MenuGameOver"));
}

} // namespace

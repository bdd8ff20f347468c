// Whole games played through the real pointer input until the game-over menu: the board's
// invariants after every move, the score, the record, the report and the pools.
#include "support/SceneHarness.h"

#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "services/AdCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

// The run of equal numbers that grows from the first pair found, walking on to unvisited
// neighbours: a chain the player could drag, never a fixed length.
std::optional<std::vector<Cell>> FindChain(const ValueGrid& grid) {
    // The scan goes row by row from row 0, so the same grid gives the same chain and a seeded game
    // can be replayed.
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!BoardRules::IsBlockCanBeMerged(grid, {r, c})) continue;
            std::vector<Cell> chain{{r, c}};
            bool grew = true;
            while (grew) {
                grew = false;
                // The last cell is copied, not referenced: push_back below may move the vector's
                // storage.
                const auto [lr, lc] = chain.back();
                // The first matching neighbour in this order is taken and the walk never backs up,
                // so a chain can stop short of the longest one on the board.
                const Cell next[] = {{lr + 1, lc}, {lr - 1, lc}, {lr, lc + 1}, {lr, lc - 1}};
                for (const auto& [nr, nc] : next) {
                    // The range tests come first, so the grid is not read outside its 5 by 5
                    // cells.
                    if (nr < 0 || nr > 4 || nc < 0 || nc > 4 || grid[nr][nc] != grid[r][c]) continue;
                    // A block may be used once. This also ends the loop: after at most 25 cells
                    // there is nothing left to add.
                    if (std::find(chain.begin(), chain.end(), Cell{nr, nc}) != chain.end()) continue;
                    chain.push_back({nr, nc});
                    grew = true;
                    break;
                }
            }
            return chain;
        }
    }
    return std::nullopt;
}

// The test's own tally of a game, kept apart from the board's counters so the two can be compared.
struct GameResult {
    int64_t score = 0;
    int moves = 0;
    // One point for each block put in: chains of 2, 3 and 4 blocks add up to 9.
    int64_t pointsPlayed = 0;
    int longestChain = 0;
};

// How a chain is put in: dragged, tapped block by block, or walked with the keyboard cursor.
enum class Play { Drag, Taps, Keys };

// Walks the rows first, then the columns. Between neighbouring cells of a chain this is a single
// key, so a keyboard chain touches no block outside it.
void MoveCursorTo(SceneHarness& h, Cell to) {
    BattleCtrl& board = h.Board();
    if (!board.IsCursorShown()) h.Key(NavKey::Down);   // the first key only shows it
    while (board.GetCursor().row() != to.first) h.Key(board.GetCursor().row() < to.first ? NavKey::Up : NavKey::Down);
    while (board.GetCursor().col() != to.second) h.Key(board.GetCursor().col() < to.second ? NavKey::Right : NavKey::Left);
}

// Each way of playing has its own last input: the release, a second tap on the last block, or a
// second Confirm. The connected blocks are counted just before it, while the chain is still held.
void PutIn(SceneHarness& h, const std::vector<Cell>& chain, Play play) {
    switch (play) {
    case Play::Drag:
        for (std::size_t i = 0; i < chain.size(); ++i) {
            if (i == 0) h.Press(chain[i].first, chain[i].second);
            else h.DragTo(chain[i].first, chain[i].second);
        }
        EXPECT_EQ(h.Board().GetConnectedBlocks().size(), chain.size());
        h.Release();
        return;
    case Play::Taps:
        for (const auto& [r, c] : chain) h.Tap(r, c);
        EXPECT_EQ(h.Board().GetConnectedBlocks().size(), chain.size());
        h.Tap(chain.back().first, chain.back().second);
        return;
    case Play::Keys:
        MoveCursorTo(h, chain.front());
        h.Key(NavKey::Confirm);
        for (std::size_t i = 1; i < chain.size(); ++i) MoveCursorTo(h, chain[i]);
        EXPECT_EQ(h.Board().GetConnectedBlocks().size(), chain.size());
        h.Key(NavKey::Confirm);
        return;
    }
}

// Plays until the game-over menu opens; lets a continue offer run out.
GameResult PlayToTheEnd(SceneHarness& h, Play play = Play::Drag) {
    GameResult result;
    BattleCtrl& board = h.Board();
    // The guard counts waiting frames as well as moves, so a game that gets stuck ends the loop
    // and fails the caller's checks instead of hanging the run.
    for (int guard = 0; guard < 200000 && !board.IsGameEnded(); ++guard) {
        // Outside the input state only time passes. Animations play out here, and so does the
        // continue offer, since nothing is pressed.
        if (board.GetGameState() != GameSate::WaittingInput) {
            h.Step();
            continue;
        }
        // A copy of the numbers, taken before the move is put in and used to plan it.
        const ValueGrid grid = h.Values();
        for (const auto& row : grid)
            for (int n : row) EXPECT_GE(n, 2) << "a settled board is full";
        const auto chain = FindChain(grid);
        if (!chain) {
            // The fatal ASSERT macros need a function returning void, so the failure is recorded
            // here and the loop left by hand.
            ADD_FAILURE() << "input is read on a board without a move";
            break;
        }
        PutIn(h, *chain, play);
        result.pointsPlayed += static_cast<int64_t>(chain->size());
        result.longestChain = std::max(result.longestChain, static_cast<int>(chain->size()));
        ++result.moves;
    }
    result.score = board.GetScoreVal();
    return result;
}

class WholeGameTest : public ::testing::TestWithParam<uint64_t> {};

TEST_P(WholeGameTest, PlaysToTheGameOverMenuKeepingScoreAndPools) {
    SceneHarness::Options o;
    o.seed = GetParam();
    SceneHarness h(std::move(o));
    const GameResult game = PlayToTheEnd(h);

    ASSERT_TRUE(h.Board().IsGameEnded());
    EXPECT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 2));
    EXPECT_GT(game.moves, 0);
    // The score must come from the blocks played alone, one point each, with nothing added for
    // long chains or big numbers.
    EXPECT_EQ(game.score, game.pointsPlayed);
    EXPECT_EQ(h.Board().GetMoveCount(), game.moves);
    EXPECT_EQ(Setting::GetRecord(), game.score);
    const Statistics::Values stats = Statistics::Get();
    EXPECT_EQ(stats.gamesPlayed, 1);
    EXPECT_EQ(stats.totalMoves, game.moves);
    EXPECT_EQ(stats.bestScore, game.score);
    // With a single game on record the average is that game's score.
    EXPECT_EQ(stats.averageScore, game.score);
    EXPECT_EQ(stats.longestChain, game.longestChain);
    int biggest = 0;
    for (const auto& row : h.Values()) for (int n : row) biggest = std::max(biggest, n);
    // The expected value is read from the final board, so this relies on the biggest block still
    // being there when the game ends.
    EXPECT_EQ(stats.biggestBlock, biggest);
    // The game's time, less the death animation and the continue offer.
    EXPECT_GT(stats.playSeconds, 0);
    EXPECT_LT(stats.playSeconds, static_cast<int>(h.GetEngine().clock.time));
    const std::string report = "Game over: score " + std::to_string(game.score) + ", isPlayWithContinue false";
    EXPECT_EQ(h.Logs().Count(report), 1);
    EXPECT_FALSE(h.Logs().ContainsPart("Add To Pool")) << "a pool had to grow during the game";
    // A game that has ended is not kept.
    h.Pause();
    EXPECT_EQ(Setting::GetSavedGameData(), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGameTest, ::testing::Values(1u, 7u, 42u));

TEST(WholeGameRestartTest, RestartAfterAGameStartsTheNextWithTheRecordKept) {
    SceneHarness h;
    const GameResult first = PlayToTheEnd(h);
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("RestartButton"); }, 3));
    ASSERT_TRUE(h.Click("RestartButton"));
    h.Step();
    EXPECT_EQ(h.Board().GetScoreVal(), 0);
    EXPECT_EQ(h.TextOf("RecordText"), std::to_string(first.score));
    EXPECT_EQ(Setting::GetPlayCount(), 3);
    const GameResult second = PlayToTheEnd(h);
    EXPECT_EQ(Setting::GetRecord(), std::max(first.score, second.score));
    const Statistics::Values stats = Statistics::Get();
    EXPECT_EQ(stats.gamesPlayed, 2);
    EXPECT_EQ(stats.totalMoves, first.moves + second.moves);
    // The average is rounded half up in whole numbers: scores 10 and 13 give (10 + 13 + 1) / 2 =
    // 12.
    EXPECT_EQ(stats.averageScore, (first.score + second.score + 1) / 2);
    EXPECT_EQ(stats.longestChain, std::max(first.longestChain, second.longestChain));
}

// Without a pointer at all: an item, every move and the menus by keys, then a restart.
TEST(WholeGameByKeysTest, KeysAloneUseAnItemPlayToTheEndAndRestart) {
    SceneHarness::Options o;
    o.seed = 7;
    o.beforeLoad = [] { Setting::SetCoin(100); };
    SceneHarness h(std::move(o));
    // The cursor is placed before the item is chosen, because the later Confirm applies the item
    // to the block under it.
    MoveCursorTo(h, {0, 0});
    const int before = h.Values()[0][0];
    h.Key(NavKey::Item1);
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().GetGameState() == GameSate::UsingItem; }, 1));
    h.Key(NavKey::Confirm);
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().GetGameState() == GameSate::WaittingInput; }, 2));
    // The item doubles the number in place, so a 2 becomes a 4.
    EXPECT_EQ(h.Values()[0][0], before * 2);

    const GameResult game = PlayToTheEnd(h, Play::Keys);
    ASSERT_TRUE(h.Board().IsGameEnded());
    EXPECT_EQ(game.score, game.pointsPlayed);
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("RestartButton"); }, 3));
    h.Key(NavKey::Confirm);   // the game-over menu's focus starts on Restart
    // Both conditions are needed: a score of 0 shows the new count, and the cleared end flag shows
    // that the board is in play again.
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().GetScoreVal() == 0 && !h.Board().IsGameEnded(); }, 2));
    EXPECT_EQ(Setting::GetRecord(), game.score);
}

TEST(WholeGameByTapsTest, TapsAlonePlayToTheEnd) {
    SceneHarness::Options o;
    o.seed = 42;
    SceneHarness h(std::move(o));
    const GameResult game = PlayToTheEnd(h, Play::Taps);
    ASSERT_TRUE(h.Board().IsGameEnded());
    EXPECT_GT(game.moves, 0);
    EXPECT_EQ(game.score, game.pointsPlayed);
    // The taps that only select blocks must not count as moves; a whole chain is one.
    EXPECT_EQ(h.Board().GetMoveCount(), game.moves);
}

} // namespace

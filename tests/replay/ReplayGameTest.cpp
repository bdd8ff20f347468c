// Playing a replay by the rules alone: the draws of a move depend on the seed and the move's
// number only, an undo brings back the board and its number, and actions the board would not
// take are named.
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"

#include "driver/ChainFinder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

using Kind = ReplayAction::Kind;

// A replay being built beside the game that plays it.
struct Game {
    Replay replay;
    ReplayGame game;
    explicit Game(uint64_t seed) : game(seed) { replay.Clear(seed); }
    // Plays only the newest action of the replay, on the game as it stands, and gives back an
    // empty string if it was taken, else the reason. A refused action stays in the replay, so a
    // test that goes on afterwards has to remove it.
    std::string Last() {
        std::string error;
        return game.Apply(replay, replay.actions.back(), error) ? "" : error;
    }
    std::string Chain(const std::vector<BlockCoor>& cells) {
        replay.AddChain(cells);
        return Last();
    }
    std::string Longest() { return Chain(ChainFinder::Longest(BoardRules::ToValueGrid(game.Board()))); }
    std::string Item(Kind kind, BlockCoor at) {
        replay.AddItem(kind, at);
        return Last();
    }
    std::string Plain(Kind kind) {
        replay.Add(kind);
        return Last();
    }
};

} // namespace

TEST(ReplayGame, AFreshBoardIsMoveZerosStreamOfTheSeed) {
    RandomStream draws = RandomStream::ForMove(42, 0);
    EXPECT_EQ(ReplayGame(42).Board(), BoardRules::GenBoardData(draws));
    EXPECT_NE(ReplayGame(42).Board(), ReplayGame(43).Board());
}

TEST(ReplayGame, UndoAndTheSameMoveAgainDrawTheSameBlocks) {
    Game g(7);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(g.Longest(), "");
    const DataGrid before = g.game.Board();
    const uint32_t number = g.game.MoveNumber();
    // Kept rather than found again, so both plays use the very same cells.
    const auto chain = ChainFinder::Longest(BoardRules::ToValueGrid(before));
    ASSERT_EQ(g.Chain(chain), "");
    const DataGrid after = g.game.Board();
    ASSERT_EQ(g.Plain(Kind::Undo), "");
    EXPECT_EQ(g.game.Board(), before);
    EXPECT_EQ(g.game.MoveNumber(), number);
    ASSERT_EQ(g.Chain(chain), "");
    // Equal only if the second play draws from move number `number` again; a stream that simply
    // ran on would fill the board with other blocks.
    EXPECT_EQ(g.game.Board(), after);
    // An undo takes the board back, not the points: the chain scores again.
    const int64_t scored = g.game.Score();
    ASSERT_EQ(g.Plain(Kind::Undo), "");
    ASSERT_EQ(g.Chain(chain), "");
    // A chain scores one point per cell. With a chain of 3 and 20 points after its second play,
    // the undo leaves 20 and the third play gives 23.
    EXPECT_EQ(g.game.Score(), scored + static_cast<int64_t>(chain.size()));
}

TEST(ReplayGame, ActionsTheBoardWouldNotTakeAreNamed) {
    // Cells of a fresh board found by their numbers, so the cases fit its layout: a pair side
    // by side in a row, the same number away from it, and a neighbour with another number.
    uint64_t seed = 11;
    std::optional<BlockCoor> a, far, unlike;
    for (; seed < 40 && !(a && far && unlike); ++seed) {
        const DataGrid board = ReplayGame(seed).Board();
        const auto number = [&](BlockCoor c) { return board[c.row()][c.col()].Number(); };
        // Cleared for every seed, so that the three cells never come from different boards.
        a = far = unlike = std::nullopt;
        for (int r = 0; r < 5 && !a; ++r)
            for (int c = 0; c + 1 < 5 && !a; ++c)
                if (number({r, c}) == number({r, c + 1})) a = BlockCoor(r, c);
        if (!a) continue;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                const BlockCoor x(r, c);
                // Steps along rows and columns, so a diagonal neighbour is 2 away and counts as a
                // jump. The pair's second cell is 1 away with the same number, so it can be
                // neither `far` nor `unlike`.
                const int distance = std::abs(r - a->row()) + std::abs(c - a->col());
                if (number(x) == number(*a) && distance > 1 && !far) far = x;
                if (number(x) != number(*a) && distance == 1 && !unlike) unlike = x;
            }
    }
    ASSERT_TRUE(a && far && unlike);
    // The loop raises the seed once more before it sees that all three are found: cells found at
    // seed 11 leave it at 12, and this goes back to 11.
    --seed;
    const BlockCoor b(a->row(), a->col() + 1);

    // `reason` is a part of the expected error; nullptr means that the action must be taken.
    struct Case { const char* what; std::function<std::string(Game&)> play; const char* reason; };
    const Case cases[] = {
        {"a legal pair", [&](Game& g) { return g.Chain({*a, b}); }, nullptr},
        {"the same cell twice", [&](Game& g) { return g.Chain({*a, b, *a}); }, "twice"},
        {"a jump", [&](Game& g) { return g.Chain({*a, *far}); }, "jumps"},
        {"another number", [&](Game& g) { return g.Chain({*a, *unlike}); }, "which holds"},
        {"an undo with nothing to undo", [&](Game& g) { return g.Plain(Kind::Undo); }, "nothing to undo"},
        {"a continue while moves are left", [&](Game& g) { return g.Plain(Kind::Continue); }, "while moves are left"},
        {"a double at the largest number", [&](Game& g) {
             // Doubles one cell until the board refuses and hands back that first refusal. If all
             // 31 were taken, the empty string would fail the check for a reason.
             for (int i = 0; i < 31; ++i)
                 if (std::string e = g.Item(Kind::Double, *a); !e.empty()) return e;
             return std::string();
         }, "largest number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so a refused action or a raised number does not reach the next
        // one.
        Game g(seed);
        const std::string error = c.play(g);
        if (!c.reason) EXPECT_EQ(error, "");
        else EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ReplayGame, AGameOverTakesOnlyItsOneContinue) {
    // Longest chains until the end, for the first seed whose end offers a continue.
    for (uint64_t seed = 3000;; ++seed) {
        // Bounds the search: seeds 3000 to 3099 are tried, and the test fails if none ends with a
        // continue on offer.
        ASSERT_LT(seed, 3100u);
        Game g(seed);
        while (!g.game.IsOver()) ASSERT_EQ(g.Longest(), "");
        if (!BoardRules::CanContinue(BoardRules::ToValueGrid(g.game.Board()))) continue;
        EXPECT_NE(g.Chain({{0, 0}, {0, 1}}).find("after the game is over"), std::string::npos);
        // The refused chain left one action and two cells behind. Both must go, or the cells would
        // no longer line up with the actions that own them.
        g.replay.actions.pop_back();
        g.replay.cells.resize(g.replay.cells.size() - 2);
        EXPECT_NE(g.Plain(Kind::Undo).find("after the game is over"), std::string::npos);
        // An undo brings no cells, so its action is all there is to remove.
        g.replay.actions.pop_back();
        ASSERT_EQ(g.Plain(Kind::Continue), "");
        EXPECT_FALSE(g.game.IsOver());
        EXPECT_TRUE(g.game.DidUseContinue());
        EXPECT_NE(g.Plain(Kind::Undo).find("nothing to undo"), std::string::npos) << "no undo reaches past a continue";
        g.replay.actions.pop_back();
        while (!g.game.IsOver()) ASSERT_EQ(g.Longest(), "");
        EXPECT_NE(g.Plain(Kind::Continue).find("second continue"), std::string::npos);
        return;
    }
}

TEST(ReplayGame, VerdictsAreOneJsonLine) {
    Game g(5);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(g.Longest(), "");
    const ReplayVerdict v = ReplayCheck::Verify(ReplayCodec::Encode(g.replay));
    ASSERT_TRUE(v.valid) << v.error;
    // The score, block and hash come from the game played alongside, so the verdict must reach the
    // same end from the code alone.
    EXPECT_EQ(v.ToJson(), "{\"valid\":true,\"score\":" + std::to_string(g.game.Score()) + ",\"moves\":3,\"biggestBlock\":" +
                              std::to_string(g.game.BiggestBlock()) + ",\"rules\":1,\"boardHash\":\"" +
                              ReplayGame::BoardHash(g.game.Board()) + "\"}");

    // Added to the replay without being played, so that only the verifier meets it. Actions are
    // counted from 1: three chains, then this continue as action 4.
    g.replay.Add(Kind::Continue);
    const ReplayVerdict bad = ReplayCheck::Verify(ReplayCodec::Encode(g.replay));
    EXPECT_FALSE(bad.valid);
    EXPECT_EQ(bad.ToJson(), "{\"valid\":false,\"error\":\"" + bad.error + "\"}");
    EXPECT_NE(bad.error.find("action 4 (continue) is not legal"), std::string::npos) << bad.error;
}

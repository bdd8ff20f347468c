// The pure board rules: geometry, merged numbers, neighbours, the end-of-game and continue
// tests, seeded draws, the settling shift and the continue's regrouping.
#include "board/BoardRules.h"

#include "os/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// The literal tables below are written for a side of 5, so a different RowNum would break them
// even though the loops follow N.
constexpr int N = BoardConst::RowNum;

// A full board without a move: neighbours differ by 1 or 2 in (r + 2c) mod 5.
ValueGrid NoMoveGrid() {
    // The exponent runs from 0 to 4, so the bottom row reads 2, 8, 32, 4, 16. Each of the five
    // numbers appears five times, which the continue test relies on.
    ValueGrid g{};
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) g[r][c] = 2 << ((r + 2 * c) % 5);
    return g;
}

// Every cell a different number.
ValueGrid DistinctGrid() {
    // Exponents 0 to 24 give 2 up to 2^25, which fits an int. Copying one cell over another
    // therefore creates exactly one pair of equals, and a test knows where it is.
    ValueGrid g{};
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) g[r][c] = 2 << (r * N + c);
    return g;
}

// Reduces a grid to its sorted (number, coin) pairs without positions. Two grids compare equal
// when they hold the same blocks wherever these lie, with duplicates still counted.
std::vector<std::pair<int, bool>> Multiset(const DataGrid& g) {
    std::vector<std::pair<int, bool>> values;
    for (const auto& row : g)
        for (const BlockData& d : row)
            if (!d.IsEmpty()) values.emplace_back(d.Number(), d.HasCoin());
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

TEST(BoardGeometryTest, CellCentresRunFromMinusToPlusHalfBoard) {
    // The quotient 13.1f / 5 is one ulp above the float nearest 2.62.
    EXPECT_EQ(BoardConst::BlockWidth, std::nextafter(2.62f, 3.0f));
    // The corner cell is two widths from the centre: 2 x 2.62 = 5.24.
    EXPECT_FLOAT_EQ(BoardConst::BoardOffset, -5.24f);
    EXPECT_FLOAT_EQ(BoardConst::HalfBlockWidth, 1.31f);

    const Vector3 bottomLeft = BoardRules::GetBlockPos(0, 0);
    EXPECT_FLOAT_EQ(bottomLeft.x, -5.24f);
    EXPECT_FLOAT_EQ(bottomLeft.y, -5.24f);
    EXPECT_EQ(bottomLeft.z, 0.0f);
    EXPECT_EQ(BoardRules::GetBlockPos(2, 2), Vector3(0, 0, 0));   // exactly, not nearly
    const Vector3 topRight = BoardRules::GetBlockPos(4, 4);
    EXPECT_FLOAT_EQ(topRight.x, 5.24f);
    EXPECT_FLOAT_EQ(topRight.y, 5.24f);
    // Row drives y, column drives x.
    EXPECT_EQ(BoardRules::GetBlockPos(4, 0).x, BoardRules::GetBlockX(0));
    // Cell (4, 0) has different row and column, so swapped axes would show here; a cell on the
    // main diagonal would hide them.
    EXPECT_EQ(BoardRules::GetBlockPos(4, 0).y, BoardRules::GetBlockY(4));
}

TEST(BoardRulesTest, MergedNumberUsesLargestPowerOfTwoNotAboveCount) {
    struct Case { int num, cnt, merged; };
    // For {8, 25} the largest power of two not above 25 is 16, giving 8 x 16 = 128. For {1 << 28,
    // 25} the same factor would reach 2^32, so the result stops at 2^30.
    const Case cases[] = {
        {4, 1, 4},  {4, 2, 8},   {4, 3, 8},   {4, 4, 16},  {2, 7, 8},   {2, 8, 16},
        {2, 15, 16}, {2, 16, 32}, {8, 25, 128}, {1024, 5, 4096},
        {4, 0, 4},  // an empty chain previews nothing larger than its number
        // Saturation at 2^30 instead of overflowing into negatives.
        {1 << 29, 2, 1 << 30}, {1 << 30, 2, 1 << 30}, {1 << 28, 25, 1 << 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardRules::CalMergedNumber(c.num, c.cnt), c.merged) << c.num << " x " << c.cnt;
}

TEST(BoardRulesTest, DoubledNumberSaturates) {
    EXPECT_EQ(BoardRules::CalDoubledNumber(2), 4);
    EXPECT_EQ(BoardRules::CalDoubledNumber(1 << 29), 1 << 30);
    // Doubling 2^30 would give 2^31, one more than a 32-bit int can hold, so the cap returns the
    // number unchanged.
    EXPECT_EQ(BoardRules::CalDoubledNumber(1 << 30), 1 << 30);
}

TEST(BoardRulesTest, NeighboursAreOrthogonalAndIncludeTheCellItself) {
    struct Case { BlockCoor a, b; bool neighbours; };
    // Adjacent pairs are listed in both orders because the answer must not depend on which cell
    // comes first. A cell counts as its own neighbour, so code that needs two different cells has
    // to compare them separately.
    const Case cases[] = {
        {{1, 1}, {1, 2}, true},  {{1, 2}, {1, 1}, true},  {{1, 1}, {2, 1}, true},
        {{2, 1}, {1, 1}, true},  {{3, 3}, {3, 3}, true},  {{1, 1}, {2, 2}, false},
        {{1, 1}, {0, 0}, false}, {{1, 1}, {1, 3}, false}, {{1, 1}, {3, 1}, false},
        {{0, 4}, {1, 0}, false},  // next in storage order, not on the board
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardRules::IsNeighbourBlocks(c.a, c.b), c.neighbours) << c.a.ToString() << " " << c.b.ToString();
}

TEST(BoardRulesTest, GameOverOnCraftedGrids) {
    struct Case { const char* name; ValueGrid grid; bool over; };
    std::vector<Case> cases;
    cases.push_back({"no equal neighbours", NoMoveGrid(), true});

    ValueGrid bottomEdge = NoMoveGrid();
    // The cell changes from 16 to 4, matching its left neighbour. The block above it is 32, so
    // this is the only pair on the board.
    bottomEdge[0][4] = bottomEdge[0][3];
    cases.push_back({"pair on the bottom edge", bottomEdge, false});

    ValueGrid topCorner = NoMoveGrid();
    // The upper cell holds 8 and the one below it becomes 8. A scan that stops short of the last
    // row or column would miss this pair.
    topCorner[3][4] = topCorner[4][4];
    cases.push_back({"vertical pair in the top-right corner", topCorner, false});

    ValueGrid leftEdge = NoMoveGrid();
    leftEdge[2][0] = leftEdge[1][0];
    cases.push_back({"vertical pair on the left edge", leftEdge, false});

    ValueGrid diagonal = DistinctGrid();
    // Cells (1, 1) and (3, 1) touch (2, 2) only at corners, one on each diagonal, and lie two rows
    // apart from each other, so no two equal cells share a side.
    diagonal[1][1] = diagonal[2][2];
    diagonal[3][1] = diagonal[2][2];
    cases.push_back({"equal only along diagonals", diagonal, true});

    ValueGrid wrap = DistinctGrid();
    // Counted row by row these cells are numbers 4 and 5, so a check on consecutive indices would
    // wrongly see a pair.
    wrap[1][0] = wrap[0][4];
    cases.push_back({"equal at a row's end and the next row's start", wrap, true});

    ValueGrid same{};
    for (auto& row : same) row.fill(8);
    cases.push_back({"one number everywhere", same, false});

    for (const Case& c : cases) EXPECT_EQ(BoardRules::IsGameOver(c.grid), c.over) << c.name;
}

TEST(BoardRulesTest, BlockCanBeMergedLooksAtAllFourSides) {
    const BlockCoor centre{2, 2};
    const BlockCoor sides[] = {{1, 2}, {3, 2}, {2, 1}, {2, 3}};
    for (const BlockCoor side : sides) {
        // A fresh grid for each side leaves a single match, so a direction that is not examined
        // cannot be covered by another one.
        ValueGrid g = DistinctGrid();
        g[side.row()][side.col()] = g[2][2];
        EXPECT_TRUE(BoardRules::IsBlockCanBeMerged(g, centre)) << side.ToString();
        EXPECT_TRUE(BoardRules::IsBlockCanBeMerged(g, side)) << side.ToString();
        // The corner's own neighbours stay different, so the answer must concern the given cell
        // and not the board as a whole.
        EXPECT_FALSE(BoardRules::IsBlockCanBeMerged(g, {0, 0})) << side.ToString();
    }
}

TEST(BoardRulesTest, EmptyCellsNeverMakeAMove) {
    ValueGrid g = NoMoveGrid();
    // The two zeros lie side by side and are equal, so comparing values alone would report a
    // merge. Empty cells have to be ruled out first.
    g[4][0] = 0;
    g[4][1] = 0;
    EXPECT_FALSE(BoardRules::IsBlockCanBeMerged(g, {4, 0}));
    EXPECT_TRUE(BoardRules::IsGameOver(g));
}

TEST(BoardRulesTest, ContinueNeedsSomeNumberOnThreeBlocks) {
    ValueGrid g = DistinctGrid();
    EXPECT_FALSE(BoardRules::CanContinue(g));
    // The copies go to cells far apart: only how often a number occurs matters, not whether its
    // blocks touch.
    g[4][4] = g[0][0];
    EXPECT_FALSE(BoardRules::CanContinue(g)) << "two of a number are not enough";
    g[2][3] = g[0][0];
    EXPECT_TRUE(BoardRules::CanContinue(g));
    // This board is over, yet each number is on it five times, so a finished game can still be
    // continued.
    EXPECT_TRUE(BoardRules::CanContinue(NoMoveGrid()));
}

TEST(BoardDrawTest, NewNumbersAndCoinsComeInTheirShares) {
    Random::Seed(20240611);
    // With 30000 draws the standard deviation is about 0.0027 for a number's share and 0.0013 for
    // the coins' share. The tolerances below are roughly five times that, wide enough for chance
    // but not for a changed probability.
    constexpr int Draws = 30000;
    std::map<int, int> numbers;
    int coins = 0;
    for (int i = 0; i < Draws; ++i) {
        const BlockData d = BoardRules::GenBlockData(Random::Global());
        ++numbers[d.Number()];
        coins += d.HasCoin() ? 1 : 0;
    }
    // This must come before the loop, because operator[] adds a zero entry for a missing key.
    // Exactly three keys, each with about a third of the draws, also rules out other numbers.
    ASSERT_EQ(numbers.size(), 3u);
    for (const int number : {2, 4, 8}) EXPECT_NEAR(numbers[number] / double(Draws), 1.0 / 3, 0.015) << number;
    EXPECT_NEAR(coins / double(Draws), 0.05, 0.006);
}

TEST(BoardDrawTest, SeededBoardIsReproducibleAndDrawsNumberThenCoinPerCell) {
    Random::Seed(7);
    const DataGrid first = BoardRules::GenBoardData(Random::Global());
    Random::Seed(7);
    const DataGrid again = BoardRules::GenBoardData(Random::Global());
    EXPECT_EQ(first, again);

    // The same seed, drawn by hand in the board's order: bottom-left first, row by row, one
    // integer for the number then one float for the coin.
    Random::Seed(7);
    for (int r = 0; r < N; ++r) {
        for (int c = 0; c < N; ++c) {
            // The integer range excludes its upper end, so the shift is 1, 2 or 3 and the number
            // 2, 4 or 8.
            const int number = 1 << Random::Range(1, 4);
            // Values above 0.95 make up the 5% share of coins. Number and coin come from one
            // stream, so swapping or skipping a draw would change every cell after it.
            const bool coin = Random::Range(0.0f, 1.0f) > 0.95f;
            EXPECT_EQ(first[r][c], BlockData(number, coin)) << r << "," << c;
        }
    }

    // Without a second seed, a generator that returned one fixed board would pass the checks
    // above.
    Random::Seed(8);
    EXPECT_NE(BoardRules::GenBoardData(Random::Global()), first);
}

namespace {

// The remaining numbers are all different, so each block can be followed through a shift.
ValueGrid WithHoles(std::initializer_list<BlockCoor> holes) {
    ValueGrid g = DistinctGrid();
    for (const BlockCoor h : holes) g[h.row()][h.col()] = 0;
    return g;
}

} // namespace

TEST(BoardShiftTest, PlansOnTypicalHoles) {
    struct Case {
        const char* name;
        ValueGrid grid;
        // Each move is source, then destination. Vectors compare in order, so the sequence is
        // pinned too: column by column, lowest block first, which empties a cell before the block
        // above moves into it.
        std::vector<BlockMove> moves;
        // Refills are the cells left empty after the moves, not the original holes: a hole at (2,
        // 2) becomes a refill at (4, 2). They run row by row from the bottom.
        std::vector<BlockCoor> refills;
    };
    const std::vector<Case> cases = {
        {"full board", DistinctGrid(), {}, {}},
        {"three in the bottom row, merged on the right", WithHoles({{0, 0}, {0, 1}}),
         {{{1, 0}, {0, 0}}, {{2, 0}, {1, 0}}, {{3, 0}, {2, 0}}, {{4, 0}, {3, 0}},
          {{1, 1}, {0, 1}}, {{2, 1}, {1, 1}}, {{3, 1}, {2, 1}}, {{4, 1}, {3, 1}}},
         {{4, 0}, {4, 1}}},
        {"vertical pair, merged on the lower block", WithHoles({{2, 2}}),
         {{{3, 2}, {2, 2}}, {{4, 2}, {3, 2}}},
         {{4, 2}}},
        {"hole already at the top", WithHoles({{4, 3}}), {}, {{4, 3}}},
        {"two holes in one column", WithHoles({{0, 4}, {2, 4}}),
         {{{1, 4}, {0, 4}}, {{3, 4}, {1, 4}}, {{4, 4}, {2, 4}}},
         {{3, 4}, {4, 4}}},
        {"holes in several rows refill row by row", WithHoles({{4, 3}, {3, 0}, {4, 0}, {4, 1}}),
         {},
         {{3, 0}, {4, 0}, {4, 1}, {4, 3}}},
    };
    for (const Case& c : cases) {
        const ShiftPlan plan = BoardRules::GetShiftPlan(c.grid);
        EXPECT_EQ(plan.moves, c.moves) << c.name;
        EXPECT_EQ(plan.refills, c.refills) << c.name;
    }
}

TEST(BoardShiftTest, WholeBoardMergeDropsTheSurvivorToTheBottom) {
    ValueGrid g{};
    g[3][1] = 128;
    const ShiftPlan plan = BoardRules::GetShiftPlan(g);
    // The block falls three rows in a single move, not in three steps of one.
    EXPECT_EQ(plan.moves, (std::vector<BlockMove>{{{3, 1}, {0, 1}}}));
    // An assertion, so that the element accesses below are not reached with a list that is too
    // short.
    ASSERT_EQ(plan.refills.size(), 24u);
    EXPECT_EQ(plan.refills.front(), BlockCoor(0, 0));
    EXPECT_EQ(plan.refills[1], BlockCoor(0, 2));   // (0, 1) holds the survivor
    EXPECT_EQ(plan.refills.back(), BlockCoor(4, 4));

    BoardRules::ApplyShift(g, plan);
    EXPECT_EQ(g[0][1], 128);
    EXPECT_EQ(g[3][1], 0);
}

TEST(BoardShiftTest, ApplyingThePlanKeepsColumnOrderAndLeavesExactlyTheRefills) {
    // Column 0 loses rows 0, 1 and 3, so its blocks from rows 2 and 4 must land in rows 0 and 1.
    // Column 1 has no hole and must stay as it is.
    const ValueGrid before = WithHoles({{0, 0}, {1, 0}, {3, 0}, {2, 2}, {0, 4}, {4, 4}, {1, 3}});
    const ShiftPlan plan = BoardRules::GetShiftPlan(before);

    // The plan moves references of any kind of grid, not just numbers.
    std::array<std::array<const int*, N>, N> refs{};
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) refs[r][c] = before[r][c] != 0 ? &before[r][c] : nullptr;
    // The shift works on a copy because refs points into the original, whose values have to stay
    // put for the comparison at the end.
    ValueGrid after = before;
    BoardRules::ApplyShift(after, plan);
    BoardRules::ApplyShift(refs, plan);

    // Collected row by row from the bottom, the same order as the refills, so the two lists can be
    // compared directly.
    std::vector<BlockCoor> empties;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (after[r][c] == 0) empties.push_back({r, c});
    EXPECT_EQ(empties, plan.refills);

    for (int c = 0; c < N; ++c) {
        std::vector<int> columnBefore, columnAfter;
        for (int r = 0; r < N; ++r) {
            if (before[r][c] != 0) columnBefore.push_back(before[r][c]);
            if (after[r][c] != 0) columnAfter.push_back(after[r][c]);
        }
        // Equal sequences from bottom to top mean that no block was lost, duplicated or moved past
        // another in its column.
        EXPECT_EQ(columnAfter, columnBefore) << "column " << c;
        // A column with k blocks must fill rows 0 to k - 1, so checking just those rows is enough
        // to find a gap.
        for (int r = 0; r < static_cast<int>(columnAfter.size()); ++r) {
            EXPECT_EQ(after[r][c], columnAfter[r]) << "column " << c << " has a hole at row " << r;
            ASSERT_NE(refs[r][c], nullptr);
            EXPECT_EQ(*refs[r][c], after[r][c]);
        }
    }
}

namespace {

// Eleven single blocks (2 and 2^9 .. 2^18) and seven pairs (4 .. 256), in a known order.
// Coins mark which block of a pair is which.
DataGrid SevenPairsBoard() {
    // Row 0 is written first, so the table's first line is the bottom row of the board; the
    // picture is upside down.
    const BlockData b[N][N] = {
        {{4, false}, {2, false}, {8, false}, {512, false}, {16, false}},
        {{1024, false}, {4, true}, {32, false}, {2048, false}, {64, true}},
        {{128, true}, {4096, false}, {8, false}, {16, true}, {8192, false}},
        {{32, false}, {256, false}, {16384, false}, {64, false}, {32768, false}},
        {{128, false}, {65536, false}, {256, true}, {131072, false}, {262144, false}},
    };
    DataGrid g{};
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) g[r][c] = b[r][c];
    return g;
}

} // namespace

TEST(BoardRegroupTest, SevenPairsStackTheFiveSmallestAndFillLargestFirst) {
    Random::Seed(3);   // every stacked number has two blocks, so every draw gives a stack of 2
    const DataGrid after = BoardRules::RegroupForContinue(SevenPairsBoard(), Random::Global());

    // Stacks hang from the top row in ascending number order; a number's later block (in
    // bottom-left, row-by-row order) takes the top cell.
    const BlockData expected[N][N] = {
        {{262144, false}, {131072, false}, {65536, false}, {32768, false}, {16384, false}},
        {{8192, false}, {4096, false}, {2048, false}, {1024, false}, {512, false}},
        {{256, true}, {256, false}, {128, false}, {128, true}, {2, false}},
        {{4, false}, {8, false}, {16, false}, {32, false}, {64, true}},
        {{4, true}, {8, false}, {16, true}, {32, false}, {64, false}},
    };
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) EXPECT_EQ(after[r][c], expected[r][c]) << r << "," << c;
}

TEST(BoardRegroupTest, StacksFollowOneDrawPerStackedNumberAndKeepTheValues) {
    // 2 x7, 4 x6, 8 x5, 16 x4, 32 x2, and one 64: stacks of every height from 2 to 5 appear.
    std::vector<int> numbers;
    for (const auto& [number, count] : std::vector<std::pair<int, int>>{{2, 7}, {4, 6}, {8, 5}, {16, 4}, {32, 2}, {64, 1}})
        numbers.insert(numbers.end(), count, number);
    ASSERT_EQ(numbers.size(), 25u);

    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        DataGrid board{};
        // 7 and 25 share no factor, so (i * 7) % 25 visits each index once: all 25 numbers are
        // used, with equal ones scattered. Every sixth cell, five in all, gets a coin.
        for (int i = 0; i < 25; ++i) board[i / N][i % N] = BlockData(numbers[(i * 7) % 25], i % 6 == 0);

        Random::Seed(seed);
        const DataGrid after = BoardRules::RegroupForContinue(board, Random::Global());
        EXPECT_EQ(Multiset(after), Multiset(board)) << seed;
        // A stack has at least two equal blocks one above the other, so a regrouped board has a
        // move.
        EXPECT_FALSE(BoardRules::IsGameOver(BoardRules::ToValueGrid(after))) << seed;

        // Replay the draws: one per stacked number, smallest number first.
        Random::Seed(seed);
        // The 64 is left out because a single block forms no stack and uses no draw.
        const std::pair<int, int> stacked[] = {{2, 7}, {4, 6}, {8, 5}, {16, 4}, {32, 2}};
        std::vector<std::vector<bool>> inStack(N, std::vector<bool>(N, false));
        for (int c = 0; c < 5; ++c) {
            // The draw gives 2 to 5 and the count caps it: 16 has four blocks, so a 5 becomes 4. A
            // draw is spent even for 32, whose height can only be 2, otherwise later columns would
            // be out of step.
            const int height = std::min(stacked[c].second, Random::Range(2, 6));
            // A height of 3 covers rows 4, 3 and 2.
            for (int r = N - 1; r >= N - height; --r) {
                EXPECT_EQ(after[r][c].Number(), stacked[c].first) << "seed " << seed << " cell " << r << "," << c;
                inStack[r][c] = true;
            }
        }
        // The rest fills from the bottom-left, largest numbers first.
        int previous = 1 << 30;
        for (int r = 0; r < N; ++r) {
            for (int c = 0; c < N; ++c) {
                if (inStack[r][c]) continue;
                // Blocks that did not fit their stack are among the rest: seven 2s with a height
                // of 3 leave four to place here. Equal neighbours in the order are therefore
                // allowed.
                EXPECT_LE(after[r][c].Number(), previous) << "seed " << seed << " cell " << r << "," << c;
                previous = after[r][c].Number();
            }
        }
    }
}

TEST(BoardRegroupTest, NumbersOnSingleBlocksUseNoColumn) {
    // Only 8 has more than one block: it takes column 0, whatever the smaller singles.
    DataGrid board{};
    // The first three cells get 8 and the others 16 << i, from 128 upwards, all different.
    for (int i = 0; i < 25; ++i) board[i / N][i % N] = BlockData(i < 3 ? 8 : 16 << i, false);
    // Replaces the last number by a single 2. It is smaller than 8, so it would claim column 0 if
    // singles were stacked.
    board[4][4] = BlockData(2, true);
    Random::Seed(11);
    const DataGrid after = BoardRules::RegroupForContinue(board, Random::Global());
    EXPECT_EQ(Multiset(after), Multiset(board));
    // Three 8s allow a height of 2 or 3 depending on the draw, so only the top two rows are
    // certain.
    EXPECT_EQ(after[4][0].Number(), 8);
    EXPECT_EQ(after[3][0].Number(), 8);
    EXPECT_NE(after[4][1].Number(), 8);
}

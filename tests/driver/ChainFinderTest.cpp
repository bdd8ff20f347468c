// The bot's chain search: longest equal-number path, valid steps, bounded on a uniform board.
#include "driver/ChainFinder.h"
#include <gtest/gtest.h>
#include <set>

namespace {
// Rows are written top row first, as the board looks on screen.
ValueGrid Grid(std::initializer_list<std::array<int, 5>> topFirst) {
    ValueGrid g{};
    int r = 4;
    for (const auto& row : topFirst) g[r--] = row;
    return g;
}

void ExpectValidChain(const ValueGrid& g, const std::vector<BlockCoor>& chain) {
    std::set<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_TRUE(cells.insert({chain[i].row(), chain[i].col()}).second) << "a cell twice";
        EXPECT_EQ(g[chain[i].row()][chain[i].col()], g[chain[0].row()][chain[0].col()]);
        if (i > 0) {
            const int d = std::abs(chain[i].row() - chain[i - 1].row()) + std::abs(chain[i].col() - chain[i - 1].col());
            EXPECT_EQ(d, 1) << "steps are orthogonal neighbours";
        }
    }
}
}

TEST(ChainFinder, LongerChainBeatsBiggerNumberAndBranchesAreNotWalkedTwice) {
    // The 8s form a T of four cells, whose longest path has three; the row of 2s has four.
    const ValueGrid g = Grid({{2, 2, 2, 2, 4},
                              {4, 8, 8, 8, 2},
                              {2, 4, 8, 4, 8},
                              {8, 2, 4, 2, 4},
                              {4, 8, 2, 8, 2}});
    const auto chain = ChainFinder::Longest(g);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(g[chain[0].row()][chain[0].col()], 2);
    ExpectValidChain(g, chain);
}

TEST(ChainFinder, NoPairMeansNoChain) {
    const ValueGrid g = Grid({{2, 4, 2, 4, 2},
                              {4, 2, 4, 2, 4},
                              {2, 4, 2, 4, 2},
                              {4, 2, 4, 2, 4},
                              {2, 4, 2, 4, 2}});
    EXPECT_TRUE(ChainFinder::Longest(g).empty());
}

TEST(ChainFinder, UniformBoardGivesAllTwentyFiveCells) {
    ValueGrid g{};
    for (auto& row : g) row.fill(16);
    const auto chain = ChainFinder::Longest(g);
    EXPECT_EQ(chain.size(), 25u);
    ExpectValidChain(g, chain);
}

TEST(ChainFinder, TiesGoToTheBiggerNumber) {
    const ValueGrid g = Grid({{2, 2, 4, 8, 16},
                              {8, 4, 8, 4, 2},
                              {4, 8, 4, 2, 4},
                              {2, 4, 2, 32, 32},
                              {4, 2, 4, 8, 2}});
    const auto chain = ChainFinder::Longest(g);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(g[chain[0].row()][chain[0].col()], 32);
}

/*
 * Works out everything the board needs to know from plain grids of values: where cells lie, what
 * merges are worth, whether a move is left, what new blocks hold, how columns settle and how a
 * continue rearranges them. It keeps no state and moves no blocks; a settling step, for instance,
 * is returned as a plan that BattleCtrl animates and then applies. Random results come from the
 * stream passed in, so the number and order of draws must stay as they are for a seed to give the
 * same game again.
 */
#include "board/BoardRules.h"

#include "os/Random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int RowNum = BoardConst::RowNum;
constexpr int ColNum = BoardConst::ColNum;

// Callers multiply in 64 bits and clamp here, so a large product stops at 2^30 instead of
// overflowing. Doubling 2^30 therefore gives 2^30 back, which the double item takes as a refusal.
int Saturate(int64_t value) {
    constexpr int64_t lowest = std::numeric_limits<int>::min();
    return static_cast<int>(std::clamp<int64_t>(value, lowest, BoardConst::MaxBlockNumber));
}

int NumberAt(const ValueGrid& grid, int row, int col) { return grid[row][col]; }

} // namespace

float BoardRules::GetBlockX(int col) { return col * BoardConst::BlockWidth + BoardConst::BoardOffset; }

float BoardRules::GetBlockY(int row) { return row * BoardConst::BlockWidth + BoardConst::BoardOffset; }

Vector3 BoardRules::GetBlockPos(int row, int col) { return {GetBlockX(col), GetBlockY(row), 0}; }

// The factor is the largest power of two not above cnt, which keeps results powers of two: three
// blocks of 4 give 8, four or five give 16. A cnt below 2 leaves the number as it is.
int BoardRules::CalMergedNumber(int num, int cnt) {
    int64_t factor = 1;
    while (factor * 2 <= cnt) factor *= 2;
    return Saturate(static_cast<int64_t>(num) * factor);
}

int BoardRules::CalDoubledNumber(int num) { return Saturate(static_cast<int64_t>(num) * 2); }

// Diagonals do not count, but a cell is its own neighbour, since a distance of 0 passes.
bool BoardRules::IsNeighbourBlocks(BlockCoor coor1, BlockCoor coor2) {
    const int rowDist = std::abs(coor1.row() - coor2.row());
    const int colDist = std::abs(coor1.col() - coor2.col());
    return (coor1.col() == coor2.col() && rowDist < 2) || (coor1.row() == coor2.row() && colDist < 2);
}

bool BoardRules::IsBlockCanBeMerged(const ValueGrid& grid, BlockCoor coor) {
    const int r = coor.row();
    const int c = coor.col();
    const int number = NumberAt(grid, r, c);
    // Without this, two empty cells side by side would count as a move.
    if (number == 0) return false;
    if (r > 0 && NumberAt(grid, r - 1, c) == number) return true;
    if (r < RowNum - 1 && NumberAt(grid, r + 1, c) == number) return true;
    if (c > 0 && NumberAt(grid, r, c - 1) == number) return true;
    return c < ColNum - 1 && NumberAt(grid, r, c + 1) == number;
}

// A grid with no blocks also counts as over, so ask only after the refill.
bool BoardRules::IsGameOver(const ValueGrid& grid) {
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (IsBlockCanBeMerged(grid, {r, c})) return false;
    return true;
}

bool BoardRules::CanContinue(const ValueGrid& grid) {
    // Numbers seen so far and how often: at most one entry per cell, searched in place.
    std::array<std::pair<int, int>, BoardConst::RowNum * BoardConst::ColNum> counts{};
    std::size_t used = 0;
    for (const auto& row : grid)
        for (const int number : row) {
            if (number == 0) continue;
            std::size_t i = 0;
            while (i < used && counts[i].first != number) ++i;
            if (i == used) counts[used++] = {number, 0};
            if (++counts[i].second >= BoardConst::MinSameNumberToContinue) return true;
        }
    return false;
}

int BoardRules::GenBlockVal() { return GenBlockVal(Random::Global()); }

int BoardRules::GenBlockVal(RandomStream& draws) {
    // The upper bound is exclusive, hence the + 1: exponents 1 to 3 give 2, 4 or 8.
    const int exponent = draws.Range(BoardConst::NewBlockMinExp, BoardConst::NewBlockMaxExp + 1);
    return 1 << exponent;
}

bool BoardRules::CanAddCoin() { return CanAddCoin(Random::Global()); }

bool BoardRules::CanAddCoin(RandomStream& draws) { return draws.Range(0.0f, 1.0f) > BoardConst::CoinThreshold; }

BlockData BoardRules::GenBlockData(RandomStream& draws) {
    // Number first, coin second: the draw order a seed replays.
    const int number = GenBlockVal(draws);
    const bool hasCoin = CanAddCoin(draws);
    return {number, hasCoin};
}

DataGrid BoardRules::GenBoardData(RandomStream& draws) {
    DataGrid grid{};
    for (auto& row : grid)
        for (BlockData& cell : row) cell = GenBlockData(draws);
    return grid;
}

ShiftPlan BoardRules::GetShiftPlan(const ValueGrid& grid) {
    ShiftPlan plan;
    GetShiftPlan(grid, plan);
    return plan;
}

// A block falls by the number of holes below it. A column 2, 0, 4, 0, 8 from the bottom sends 4
// from row 2 to 1 and 8 from row 4 to 2, leaving rows 3 and 4 to refill. Moves within a column run
// bottom up, so applied in that order none lands on a block still waiting to move.
void BoardRules::GetShiftPlan(const ValueGrid& grid, ShiftPlan& plan) {
    plan.moves.clear();
    plan.refills.clear();
    // Never more than one entry per cell: a plan kept from move to move stops allocating.
    plan.moves.reserve(BoardConst::RowNum * BoardConst::ColNum);
    plan.refills.reserve(BoardConst::RowNum * BoardConst::ColNum);
    std::array<int, ColNum> emptyInColumn{};
    for (int c = 0; c < ColNum; ++c) {
        int empty = 0;
        for (int r = 0; r < RowNum; ++r) {
            if (grid[r][c] == 0) {
                ++empty;
                continue;
            }
            if (empty > 0) plan.moves.push_back({{r, c}, {r - empty, c}});
        }
        emptyInColumn[c] = empty;
    }
    // After the slides a column's holes are its top cells.
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (r >= RowNum - emptyInColumn[c]) plan.refills.push_back({r, c});
}

// Builds up to five columns of equal numbers hanging from the top row, then fills the other cells
// with what is left. Coins travel with their blocks.
DataGrid BoardRules::RegroupForContinue(const DataGrid& board, RandomStream& draws) {
    // Each number's blocks in row-major order from the bottom-left; the map keeps the numbers
    // ascending.
    std::map<int, std::vector<BlockData>> byNumber;
    for (const auto& row : board)
        for (const BlockData& cell : row)
            if (!cell.IsEmpty()) byNumber[cell.Number()].push_back(cell);

    DataGrid regrouped{};
    int col = 0;
    for (auto& [number, blocks] : byNumber) {
        if (col >= ColNum) break;
        // A stack of two equal blocks is already a move, so a board that passes CanContinue comes
        // out playable. Single blocks are skipped before the draw and use none.
        if (blocks.size() < 2) continue;
        const int drawn = draws.Range(BoardConst::MinStackSize, BoardConst::MaxStackSize + 1);
        // With five 2s and a draw of 3, rows 4 to 2 are filled and two 2s are left over for the
        // rest.
        const int height = std::min(static_cast<int>(blocks.size()), drawn);
        for (int r = RowNum - 1; r >= RowNum - height; --r) {
            regrouped[r][col] = blocks.back();
            blocks.pop_back();
        }
        ++col;
    }

    std::vector<BlockData> rest;
    for (const auto& [number, blocks] : byNumber) rest.insert(rest.end(), blocks.begin(), blocks.end());

    // Taking from the back puts the largest numbers into the bottom-left cells.
    for (auto& row : regrouped) {
        for (BlockData& cell : row) {
            if (!cell.IsEmpty()) continue;
            if (rest.empty()) return regrouped;   // only a board with holes runs out
            cell = rest.back();
            rest.pop_back();
        }
    }
    return regrouped;
}

ValueGrid BoardRules::ToValueGrid(const DataGrid& grid) {
    ValueGrid values{};
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c) values[r][c] = grid[r][c].Number();
    return values;
}

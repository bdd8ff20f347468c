// The board's value rules as pure functions over grids of values: cell geometry, merged
// numbers, neighbours, the game-over and continue tests, new-block draws, the settling shift
// and the continue's regrouping. BattleCtrl applies them to its blocks.
#pragma once
#include "board/BlockCoor.h"
#include "board/BlockData.h"
#include "board/BoardConst.h"
#include "board/ShiftPlan.h"
#include "engine/Math.h"
#include "os/RandomStream.h"

#include <array>

// [row][col], row 0 is the bottom row; 0 is an empty cell.
using ValueGrid = std::array<std::array<int, BoardConst::ColNum>, BoardConst::RowNum>;
// [row][col] like ValueGrid; a BlockData with Number 0 is an empty cell.
using DataGrid = std::array<std::array<BlockData, BoardConst::ColNum>, BoardConst::RowNum>;

class BoardRules {
public:
    // Cell centres in the board container's local space, computed in single precision:
    // -5.24 .. 5.24, with the centre cell exactly at 0.
    static float GetBlockX(int col);
    static float GetBlockY(int row);
    static Vector3 GetBlockPos(int row, int col);

    // num times the largest power of two not above cnt (cnt below 1 counts as 1). Saturates at
    // BoardConst::MaxBlockNumber rather than overflowing, so a block never turns negative.
    static int CalMergedNumber(int num, int cnt);
    // The double item's number, with the same saturation.
    static int CalDoubledNumber(int num);

    // Same column and rows at most 1 apart, or same row and columns at most 1 apart: a cell is
    // its own neighbour, diagonals are not neighbours.
    static bool IsNeighbourBlocks(BlockCoor coor1, BlockCoor coor2);

    // Whether the block at coor has an orthogonal neighbour with the same number. Empty cells
    // never match: the board only asks on a full grid, where this cannot arise.
    static bool IsBlockCanBeMerged(const ValueGrid& grid, BlockCoor coor);
    // No cell has a neighbour with its number: no chain of two can be formed.
    static bool IsGameOver(const ValueGrid& grid);
    // Some number shows on at least three blocks, so the regrouping can make a move.
    static bool CanContinue(const ValueGrid& grid);

    // New blocks, drawn from `draws` (the global Random source when none is given). The draws
    // per block are, in order, one integer for the number and one float for the coin; a seed
    // therefore fixes a whole board.
    static int GenBlockVal();       // 2, 4 or 8, each a third of the time
    static int GenBlockVal(RandomStream& draws);
    static bool CanAddCoin();       // a draw in [0, 1] strictly above 0.95
    static bool CanAddCoin(RandomStream& draws);
    static BlockData GenBlockData(RandomStream& draws);
    // A fresh board, drawn cell by cell from the bottom-left, row by row.
    static DataGrid GenBoardData(RandomStream& draws);

    // Gravity toward row 0: each column keeps its order of blocks and ends with its blocks in
    // its lowest cells.
    static ShiftPlan GetShiftPlan(const ValueGrid& grid);
    // The same into `plan`, reusing its storage: a settled game shifts without allocating.
    static void GetShiftPlan(const ValueGrid& grid, ShiftPlan& plan);
    // Moves cell contents as the plan says; a moved-from cell becomes a value-initialised
    // (empty) cell. Works for any [row][col] grid: values, BlockData or block references.
    template <class Grid>
    static void ApplyShift(Grid& grid, const ShiftPlan& plan) {
        for (const BlockMove& move : plan.moves) {
            grid[move.to.row()][move.to.col()] = grid[move.from.row()][move.from.col()];
            grid[move.from.row()][move.from.col()] = {};
        }
    }

    // The continue: the board's (number, coin) values regrouped into stacks of equal numbers
    // hanging from the top row in columns 0, 1, ... in ascending number order, the rest filled
    // in from the bottom-left with the largest numbers first. Draws one integer per stacked
    // number, in ascending number order.
    static DataGrid RegroupForContinue(const DataGrid& board, RandomStream& draws);

    static ValueGrid ToValueGrid(const DataGrid& grid);
};

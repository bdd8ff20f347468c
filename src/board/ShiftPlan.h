// How the board settles after blocks were removed: which blocks slide where, and which cells
// are left for new blocks.
#pragma once
#include "board/BlockMove.h"
#include <vector>

struct ShiftPlan {
    // Column 0 to 4, within a column from the bottom row up: the order the slides are made and
    // the references moved, so that every target cell is empty when its block arrives.
    std::vector<BlockMove> moves;
    // Cells empty after the slides, from the bottom-left cell row by row: the refill's order,
    // which is also the order of its random draws.
    std::vector<BlockCoor> refills;

    bool IsStill() const { return moves.empty(); }
};

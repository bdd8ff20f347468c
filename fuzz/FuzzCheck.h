// What the fuzz targets demand of the game. A failed check names itself and aborts, so the
// fuzzer keeps the input that broke it.
#pragma once
#include "board/BattleCtrl.h"
#include "board/BoardConst.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void FuzzCheck(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline bool IsBlockNumber(int n) { return n >= 2 && n <= BoardConst::MaxBlockNumber && (n & (n - 1)) == 0; }

// Every cell holds a block, and every block shows a power of two from 2 up.
inline bool IsFullValidBoard(const BattleCtrl& board) {
    const ValueGrid values = board.GetValueGrid();
    for (int r = 0; r < BoardConst::RowNum; ++r)
        for (int c = 0; c < BoardConst::ColNum; ++c)
            if (!board.GetBlock(r, c) || !IsBlockNumber(values[r][c])) return false;
    return true;
}

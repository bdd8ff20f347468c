// One block sliding from its cell to a lower cell of the same column when the board settles.
#pragma once
#include "board/BlockCoor.h"

struct BlockMove {
    BlockCoor from;
    BlockCoor to;
    constexpr bool operator==(const BlockMove&) const = default;
};

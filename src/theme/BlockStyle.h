// How a block's two faces are drawn: which upper-face picture and how high it sits.
#pragma once
#include <cstdint>

enum class BlockStyle : int32_t {
    Outline = 0,   // the lower face shows as a band around the upper one
    Shadow = 1,    // the upper face is raised and the lower one shows as a lip below it
};

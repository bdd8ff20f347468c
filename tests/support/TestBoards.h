// Boards that scene tests put on the screen (rows written from the top, as seen).
#pragma once
#include "support/SceneHarness.h"

namespace TestBoards {

// No two equal neighbours except a spare pair of 32s at (0, 3) and (0, 4) in the bottom row,
// which keeps a move on the board whatever a refill brings. No 2, 4, 8 or 16 anywhere, so
// tests can draw their own figures with those.
inline ValueGrid Playable() {
    return SceneHarness::FromTop({{
        {64, 128, 256, 512, 1024},
        {128, 256, 512, 1024, 64},
        {256, 512, 1024, 64, 128},
        {512, 1024, 64, 128, 256},
        {1024, 64, 128, 32, 32},
    }});
}

// One move left: the 16s at (4, 0) and (4, 1). Merging them leaves no two equal neighbours,
// whatever new block comes into (4, 0), and no number on three blocks: the game ends without
// a continue offer.
inline ValueGrid LastMoveNoContinue() {
    return SceneHarness::FromTop({{
        {16, 16, 16384, 32768, 65536},
        {512, 1024, 2048, 4096, 8192},
        {65536, 32, 64, 128, 256},
        {2048, 4096, 8192, 16384, 32768},
        {64, 128, 256, 512, 1024},
    }});
}

// The same last move, but 64 stands on three blocks afterwards, so a continue is offered.
inline ValueGrid LastMoveWithContinue() {
    ValueGrid grid = LastMoveNoContinue();
    grid[4][4] = 64;
    return grid;
}

}  // namespace TestBoards

// Finds the longest chain of equal orthogonal neighbours on a value grid: the bot's one idea.
#pragma once
#include "board/BlockCoor.h"
#include "board/BoardRules.h"
#include <vector>

namespace ChainFinder {
// The longest simple path through equal numbers (ties: the larger number, then the first found
// from the bottom-left). The search gives up on a region after `budget` steps and keeps its best.
std::vector<BlockCoor> Longest(const ValueGrid& grid, int budget = 200000);
// The same into `out`, reusing its storage.
void Longest(const ValueGrid& grid, std::vector<BlockCoor>& out, int budget = 200000);
}

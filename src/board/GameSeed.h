// Where a new game's seed comes from: the global random source, or, once fixed (--seed N),
// N for the first game of the run, N + 1 for the next and so on. A replay being watched
// names its own seed for the game it starts.
#pragma once
#include <cstdint>
#include <optional>

class GameSeed {
public:
    static void Fix(uint64_t first);
    static void Unfix();
    // The seed of the next new game.
    static uint64_t Next();

private:
    static std::optional<uint64_t> fixedNext;
};

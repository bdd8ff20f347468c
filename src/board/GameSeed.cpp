/*
 * Hands out new-game seeds from one shared optional counter; while it is empty, each call draws
 * fresh random bits.
 */
#include "board/GameSeed.h"

#include "os/Random.h"

std::optional<uint64_t> GameSeed::fixedNext;

void GameSeed::Fix(uint64_t first) { fixedNext = first; }

void GameSeed::Unfix() { fixedNext.reset(); }

uint64_t GameSeed::Next() {
    if (!fixedNext) return Random::Global().Bits();
    return (*fixedNext)++;
}

// The one seedable global random source; the board's draws go through a game's own streams
// (RandomStream::ForMove) instead.
#pragma once
#include "os/RandomStream.h"

#include <cstdint>

class Random {
public:
    static void Seed(uint64_t seed);
    // Seeds from the machine's entropy; what the game does when no --seed is given.
    static void SeedFromEntropy();
    // 64 bits from the machine's entropy.
    static uint64_t EntropySeed();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in the closed range [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static RandomStream& Global();
};

// The global random source: one RandomStream, for every draw that does not belong to a game's
// board (sounds, the simulated ads, ids, new games' seeds).
#include "os/Random.h"

#include <random>

RandomStream& Random::Global() {
    static RandomStream stream;
    return stream;
}

void Random::Seed(uint64_t seed) { Global().Seed(seed); }

void Random::SeedFromEntropy() { Seed(EntropySeed()); }

uint64_t Random::EntropySeed() {
    std::random_device device;
    const uint64_t high = device();
    const uint64_t low = device();
    return (high << 32) ^ low;
}

int Random::Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }

float Random::Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }

float Random::Value() { return Range(0.0f, 1.0f); }

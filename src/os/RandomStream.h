// A random stream of its own: mt19937_64 with our own range arithmetic, so that one seed gives
// the same draws with every standard library. The global Random is one such stream; a game's
// board draws from streams derived from the game's seed and the move's number.
#pragma once
#include <cstdint>
#include <random>

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = std::mt19937_64::default_seed) : engine(seed) {}
    // The stream of one move of a game: the same (seed, move) always gives the same draws, and
    // neighbouring moves or seeds give unrelated ones.
    static RandomStream ForMove(uint64_t gameSeed, uint32_t moveNumber);

    void Seed(uint64_t seed) { engine.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in the closed range [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // 64 raw bits.
    uint64_t Bits() { return engine(); }

private:
    double ClosedUnit();
    std::mt19937_64 engine;
};

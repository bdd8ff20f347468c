// The global random source: mt19937_64 with our own range arithmetic, so that one seed gives
// the same draws with every standard library (replays and --seed runs depend on it).
#include "os/Random.h"

#include <algorithm>
#include <limits>
#include <random>

namespace {

std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::mt19937_64::default_seed};
    return engine;
}

// 24 random bits cover every float step of [0, 1] near 1; dividing by 2^24 - 1 makes both
// ends reachable.
constexpr int UnitBits = 24;
constexpr uint64_t UnitSteps = (uint64_t{1} << UnitBits) - 1;

double ClosedUnit() {
    const uint64_t bits = Engine()() >> (64 - UnitBits);
    return static_cast<double>(bits) / static_cast<double>(UnitSteps);
}

} // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

void Random::SeedFromEntropy() {
    std::random_device device;
    const uint64_t high = device();
    const uint64_t low = device();
    Seed((high << 32) ^ low);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased: accept only below the largest multiple of span.
    constexpr uint64_t rawMax = std::numeric_limits<uint64_t>::max();
    const uint64_t leftover = (rawMax % span + 1) % span;   // 2^64 mod span
    const uint64_t rejectFrom = rawMax - leftover;
    uint64_t raw = Engine()();
    while (raw > rejectFrom) raw = Engine()();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(raw % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double unit = ClosedUnit();
    if (unit <= 0.0) return minInclusive;
    if (unit >= 1.0) return maxInclusive;
    const double lo = minInclusive;
    const double value = lo + (static_cast<double>(maxInclusive) - lo) * unit;
    // Rounding to float may step just past an end; the range is closed, not wider.
    const float result = static_cast<float>(value);
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::Value() { return Range(0.0f, 1.0f); }

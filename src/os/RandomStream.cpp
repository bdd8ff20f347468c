#include "os/RandomStream.h"

#include <algorithm>
#include <limits>

namespace {

// 24 random bits cover every float step of [0, 1] near 1; dividing by 2^24 - 1 makes both
// ends reachable.
constexpr int UnitBits = 24;
constexpr uint64_t UnitSteps = (uint64_t{1} << UnitBits) - 1;

// SplitMix64's finaliser: spreads every input bit over the whole word.
uint64_t Mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

RandomStream RandomStream::ForMove(uint64_t gameSeed, uint32_t moveNumber) {
    return RandomStream(Mix(Mix(gameSeed) ^ moveNumber));
}

double RandomStream::ClosedUnit() {
    const uint64_t bits = engine() >> (64 - UnitBits);
    return static_cast<double>(bits) / static_cast<double>(UnitSteps);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps the draw unbiased: accept only below the largest multiple of span.
    constexpr uint64_t rawMax = std::numeric_limits<uint64_t>::max();
    const uint64_t leftover = (rawMax % span + 1) % span;   // 2^64 mod span
    const uint64_t rejectFrom = rawMax - leftover;
    uint64_t raw = engine();
    while (raw > rejectFrom) raw = engine();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(raw % span));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    const double unit = ClosedUnit();
    if (unit <= 0.0) return minInclusive;
    if (unit >= 1.0) return maxInclusive;
    const double lo = minInclusive;
    const double value = lo + (static_cast<double>(maxInclusive) - lo) * unit;
    // Rounding to float may step just past an end; the range is closed, not wider.
    const float result = static_cast<float>(value);
    return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

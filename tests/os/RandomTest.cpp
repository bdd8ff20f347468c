/*
 * Checks the random generator behind the static Random calls: repeatable draws, range limits, even
 * spread and seeding from entropy. All calls draw from one shared stream, so a result depends on
 * the seed and on every draw made since. The statistical tests therefore set a fixed seed first,
 * which makes them pass or fail the same way on each run.
 */
#include "os/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {

// Mixes integer and float draws so that both kinds are compared in one sequence. A double holds
// either exactly, so no difference is lost in the conversion.
std::vector<double> Draws(uint64_t seed) {
    Random::Seed(seed);
    std::vector<double> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(Random::Range(0, 1000));
        draws.push_back(Random::Range(-5.0f, 5.0f));
    }
    return draws;
}

} // namespace

TEST(Random, SameSeedGivesSameDrawsAndOtherSeedsDiffer) {
    EXPECT_EQ(Draws(7), Draws(7));
    EXPECT_NE(Draws(7), Draws(8));
}

// Pinned draws: saved replays and --seed runs depend on these never changing, with any
// standard library. If this fails, the arithmetic on top of mt19937_64 changed.
TEST(Random, DrawsForAKnownSeedArePinned) {
    Random::Seed(20161220);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 1000));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(Random::Range(0.0f, 1.0f));
    // The floats come from the same stream after the six integers, so changing the number or order
    // of the draws above changes the expected values too.
    EXPECT_EQ(ints, (std::vector<int>{978, 212, 15, 399, 352, 0}));
    EXPECT_EQ(floats, (std::vector<float>{0.951288223f, 0.525735855f, 0.974494636f}));
}

// The minimum can be drawn, the maximum cannot: {0, 1} gives nothing but 0.
struct IntRange { int min, max; };

class RandomIntRange : public testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, StaysInsideTheHalfOpenRangeAndReachesBothInnerEnds) {
    const IntRange range = GetParam();
    Random::Seed(99);
    // Widened before subtracting, because INT_MAX - INT_MIN is 4'294'967'295 and does not fit an
    // int.
    const int64_t span = int64_t{range.max} - range.min;
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 20000; ++i) {
        const int value = Random::Range(range.min, range.max);
        ASSERT_GE(value, range.min);
        ASSERT_LT(value, range.max);
        sawMin = sawMin || value == range.min;
        sawLast = sawLast || value == range.max - 1;
    }
    // With 20000 draws the widest range checked here, 899 values, meets each value about 22 times.
    // In a range of millions an end may well be missed, so there just the limits are checked.
    if (span <= 1000) {
        EXPECT_TRUE(sawMin);
        EXPECT_TRUE(sawLast);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange, testing::Values(
    IntRange{0, 1}, IntRange{0, 2}, IntRange{2, 5}, IntRange{-3, 3}, IntRange{100, 999},
    IntRange{0, 25}, IntRange{INT_MIN, INT_MIN + 2}, IntRange{INT_MAX - 2, INT_MAX},
    IntRange{INT_MIN, INT_MAX}, IntRange{-1000000, 1000000}));

TEST(Random, EmptyIntRangeGivesItsMinimum) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
}

TEST(Random, IntDrawsAreEvenlySpread) {
    Random::Seed(3);
    std::vector<int> counts(6);
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 6)];
    // Each value is expected 10000 times and may be off by 500, over five standard deviations of
    // about 91.
    for (int count : counts) EXPECT_NEAR(count, draws / 6, draws / 6 / 20);
}

TEST(Random, ClosedFloatRangeIncludesBothEnds) {
    // Between two adjacent floats every draw rounds to one end: both must occur.
    const float lo = 1.0f;
    // The next float above 1, with no float between the two.
    const float hi = std::nextafter(lo, 2.0f);
    Random::Seed(11);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        const float value = Random::Range(lo, hi);
        ASSERT_TRUE(value == lo || value == hi) << value;
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 2u);
}

struct FloatRange { float min, max; };

class RandomFloatRange : public testing::TestWithParam<FloatRange> {};

TEST_P(RandomFloatRange, StaysInsideTheClosedRange) {
    const FloatRange range = GetParam();
    // The ends may come in either order: {3, 1} has to stay within 1 to 3.
    const float lo = std::min(range.min, range.max);
    const float hi = std::max(range.min, range.max);
    Random::Seed(5);
    for (int i = 0; i < 20000; ++i) {
        const float value = Random::Range(range.min, range.max);
        ASSERT_GE(value, lo);
        ASSERT_LE(value, hi);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRange, testing::Values(
    FloatRange{0.0f, 1.0f}, FloatRange{-1.0f, 1.0f}, FloatRange{2.0f, 2.0f},
    FloatRange{3.0f, 1.0f}, FloatRange{0.1f, 0.2f}, FloatRange{-1e30f, 1e30f},
    FloatRange{1e7f, 1e7f + 1.0f}));

TEST(Random, ValueIsUniformOnTheUnitInterval) {
    Random::Seed(17);
    double sum = 0;
    int belowHalf = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        sum += value;
        belowHalf += value < 0.5f;
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    // Allows 1000 either side of 50000, where one standard deviation is about 158.
    EXPECT_NEAR(belowHalf, draws / 2, draws / 100);
}

TEST(Random, EntropySeedsDiffer) {
    Random::SeedFromEntropy();
    // Two draws are compared, as a single one could match by chance far more easily.
    const std::vector<int> first = {Random::Range(0, INT_MAX), Random::Range(0, INT_MAX)};
    Random::SeedFromEntropy();
    const std::vector<int> second = {Random::Range(0, INT_MAX), Random::Range(0, INT_MAX)};
    EXPECT_NE(first, second);
}

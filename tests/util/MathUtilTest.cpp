// Number abbreviation, random picks and line intersections.
#include "util/MathUtil.h"

#include "os/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

TEST(MathUtilAbbreviateTest, ScoresShowInFullUpToSixCharacters) {
    // The last rows pin the two ends of the 64-bit range. The smallest int64_t has no positive
    // counterpart, so negating it would overflow; its digits must come straight from the value.
    struct Case { int64_t number; const char* text; };
    const Case cases[] = {
        {0, "0"},
        {999999, "999999"},
        {-99999, "-99999"},
        {-1000000, "-1000000"},          // negatives never abbreviate
        {1000000, "1.00M"},
        {1234567, "1.23M"},
        {1125000, "1.13M"},              // an exact tie rounds away from zero
        {123456789, "123.46M"},
        {999999999, "1.00B"},            // rounds to 10^9 in single precision
        {2147483647, "2.15B"},
        {5000000000, "5.00B"},
        {1000000000000, "1.00T"},
        {1000000000000000, "1.00P"},
        {std::numeric_limits<int64_t>::max(), "9.22E"},
        {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
    };
    // All rows share this one assertion, so the number is streamed to tell which row failed.
    for (const Case& c : cases) EXPECT_EQ(MathUtil::AbbreviateNumber(c.number), c.text) << c.number;
}

TEST(MathUtilAbbreviateTest, BlockNumbersCutTheMantissaToItsIntegerPart) {
    struct Case { int number; const char* text; };
    // Each step is 1000, not 1024, and the rest is cut, never rounded: 131072 / 1000 = 131.07
    // gives 131K, and 65536 gives 65K where rounding would give 66K. Cutting also keeps 999999 at
    // 999K instead of an odd 1000K.
    const Case cases[] = {
        {2, "2"},       {999, "999"},     {1000, "1K"},      {1024, "1K"},
        {2048, "2K"},   {65536, "65K"},   {131072, "131K"},  {999999, "999K"},
        {1048576, "1M"}, {1073741824, "1B"}, {2147483647, "2B"},
        {0, "0"},       {-5, "-5"},       {-2048, "-2048"},
    };
    for (const Case& c : cases) EXPECT_EQ(MathUtil::AbbreviateNumberWithRound(c.number), c.text) << c.number;
}

TEST(MathUtilAbbreviateTest, SmallNumbersKeepTheirExactDigits) {
    // Below 1000 the text comes from the integer, not from its single-precision copy.
    EXPECT_EQ(MathUtil::_AbbreviateNumber(999, false), "999");
    // With false the mantissa keeps two decimals, with true only its integer part. The
    // six-character limit belongs to AbbreviateNumber, not to this helper: here 1000 is already
    // abbreviated.
    EXPECT_EQ(MathUtil::_AbbreviateNumber(1000, false), "1.00K");
    EXPECT_EQ(MathUtil::_AbbreviateNumber(16777217, true), "16M");
}

TEST(MathUtilRandomTest, RandomValueLandsOnTheStepsIncludingBothEnds) {
    Random::Seed(5);
    std::set<float> seen;
    // There are five possible results, so 2000 draws that are anywhere near even cannot
    // realistically miss one.
    for (int i = 0; i < 2000; ++i) seen.insert(MathUtil::GetRandomValue(0, 1, 0.25f));
    // Exact comparison of floats works here because quarters have exact binary forms; a step of
    // 0.1 would need a tolerance.
    EXPECT_EQ(seen, (std::set<float>{0, 0.25f, 0.5f, 0.75f, 1}));
}

TEST(MathUtilRandomTest, RandomValueWithAnUnusableStepGivesTheMinimum) {
    // Dividing the range 5 - 3 by these steps gives infinity, -2, NaN and 0, none of them a usable
    // number of steps, so the result falls back to the lower bound.
    for (const float step : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(MathUtil::GetRandomValue(3, 5, step), 3) << step;
    // A reversed range also gives back its first argument, not the smaller of the two.
    EXPECT_EQ(MathUtil::GetRandomValue(5, 3, 1), 5);
}

TEST(MathUtilRandomTest, RandomSignIsPlusOrMinusOne) {
    Random::Seed(9);
    std::map<float, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[MathUtil::GetRandomSign()];
    // The size has to be checked before the lookups below, because operator[] on a map inserts a
    // missing key and would hide a sign that never came up.
    ASSERT_EQ(counts.size(), 2u);
    // For a fair sign the share over 4000 draws has a standard deviation of about 0.008, so 0.04
    // leaves roughly five of them.
    EXPECT_NEAR(counts[1.0f] / 4000.0, 0.5, 0.04);
    EXPECT_NEAR(counts[-1.0f] / 4000.0, 0.5, 0.04);
}

TEST(MathUtilTest, SignOfZeroIsNotANumber) {
    EXPECT_EQ(MathUtil::GetSign(3.5f), 1.0f);
    EXPECT_EQ(MathUtil::GetSign(-0.01f), -1.0f);
    // NaN is unequal even to itself, so an equality check could not pass here. A caller that may
    // hold zero has to handle it before using the sign.
    EXPECT_TRUE(std::isnan(MathUtil::GetSign(0.0f)));
}

TEST(MathUtilTest, SwapExchangesEveryKind) {
    // All six components differ, so a swap that forgets or mixes up one of them shows.
    Vector3 a3{1, 2, 3}, b3{4, 5, 6};
    MathUtil::Swap(a3, b3);
    EXPECT_EQ(a3, Vector3(4, 5, 6));
    EXPECT_EQ(b3, Vector3(1, 2, 3));
    Color ac{1, 0, 0}, bc{0, 0, 1};
    MathUtil::Swap(ac, bc);
    EXPECT_EQ(ac, Color(0, 0, 1));
    float af = 1, bf = 2;
    MathUtil::Swap(af, bf);
    EXPECT_EQ(af, 2);
    EXPECT_EQ(bf, 1);
}

TEST(MathUtilLineTest, SegmentIntersection) {
    struct Case { const char* name; Vector3 p1, p2, p3, p4; bool meet; };
    // Touching counts as meeting, but collinear segments do not, even when they overlap, since
    // they have no single crossing point. In the row beyond the segments, y = x and x + y = 3
    // cross at (1.5, 1.5), past the first segment's end at (1, 1).
    const Case cases[] = {
        {"touching end points", {0, 0}, {2, 0}, {2, 0}, {2, 2}, true},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
        {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"crossing, second reversed", {0, 0}, {2, 2}, {2, 0}, {0, 2}, true},
        {"one ends short of the other", {0, 0}, {2, 0}, {1, 1}, {1, 0.5f}, false},
        {"lines cross beyond the segments", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
        {"T touching the middle", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true},
        {"z is ignored", {0, 0, 5}, {2, 2, -5}, {0, 2, 1}, {2, 0, 9}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtil::CheckLineSegmentIntersection(c.p1, c.p2, c.p3, c.p4), c.meet) << c.name;
}

TEST(MathUtilLineTest, LineIntersectionPoint) {
    struct Case { const char* name; Vector3 p1, p2, p3, p4; Vector3 point; };
    // Vertical lines have their own rows because their slope would divide by zero. For the second
    // one, y = 1 + x / 2 at x = 2 gives (2, 2). Lines that never meet give (0, 0), which is also a
    // possible crossing, so the point alone does not tell the two apart.
    const Case cases[] = {
        {"diagonals", {0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 1}},
        {"beyond the given points", {0, 0}, {1, 1}, {4, 0}, {3, 1}, {2, 2}},
        {"first vertical", {1, -5}, {1, 5}, {0, 0}, {2, 2}, {1, 1}},
        {"second vertical", {0, 1}, {4, 3}, {2, 7}, {2, -7}, {2, 2}},
        {"both vertical", {1, 0}, {1, 1}, {3, 0}, {3, 1}, {0, 0}},
        {"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, {0, 0}},
        {"z dropped", {0, 0, 4}, {2, 2, 4}, {0, 2, 4}, {2, 0, 4}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 p = MathUtil::GetLineIntersectionPoint(c.p1, c.p2, c.p3, c.p4);
        EXPECT_FLOAT_EQ(p.x, c.point.x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.point.y) << c.name;
        EXPECT_EQ(p.z, 0.0f) << c.name;
    }
}

TEST(MathUtilShuffleTest, ShuffleIsAUniformPermutationAndLeavesTheInput) {
    Random::Seed(17);
    const std::vector<int> input{1, 2, 3};
    std::map<std::vector<int>, int> seen;
    constexpr int Rounds = 6000;
    for (int i = 0; i < Rounds; ++i) ++seen[MathUtil::GetShuffle(input)];
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));
    // Three distinct items have 3! = 6 orders, and each of them must turn up.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), input.begin()));
        // The expected count is 1000 with a standard deviation of about 29, so 150 is some five
        // deviations wide.
        EXPECT_NEAR(count, Rounds / 6, 150);
    }
}

TEST(MathUtilShuffleTest, ArraysShuffleTooAndEmptyGivesEmpty) {
    Random::Seed(4);
    const std::array<char, 5> letters{'a', 'b', 'c', 'd', 'e'};
    const std::array<char, 5> shuffled = MathUtil::GetShuffle(letters);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), letters.begin()));

    // The same seed gives the same order.
    Random::Seed(4);
    EXPECT_EQ(MathUtil::GetShuffle(letters), shuffled);

    // An empty vector has no last index to start from: size() - 1 would wrap round to a huge
    // unsigned value.
    EXPECT_TRUE(MathUtil::GetShuffle(std::vector<int>{}).empty());
}

TEST(MathUtilShuffleTest, RandomItemReachesEveryElement) {
    Random::Seed(23);
    const std::vector<int> list{10, 20, 30, 40};
    const std::array<int, 3> array{7, 8, 9};
    std::set<int> fromList, fromArray;
    // Both containers draw from the same generator in turn; 400 rounds make it practically
    // impossible to miss one of four items.
    for (int i = 0; i < 400; ++i) {
        fromList.insert(MathUtil::GetRandomItem(list));
        fromArray.insert(MathUtil::GetRandomItem(array));
    }
    EXPECT_EQ(fromList, (std::set<int>{10, 20, 30, 40}));
    EXPECT_EQ(fromArray, (std::set<int>{7, 8, 9}));
}

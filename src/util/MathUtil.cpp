/*
 * Shortens large numbers for display, supplies vector arithmetic and random picks, and solves 2D
 * line crossings. Both public abbreviation calls meet in _AbbreviateNumber, which finds the group
 * of three digits and leaves the two-decimal form to TwoDecimals. The random helpers draw from
 * Random, whose integer upper bound is exclusive. Nothing here keeps state of its own.
 */
#include "util/MathUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

// Index = whole groups of three digits; a signed 64-bit number needs at most index 6.
constexpr std::array<const char*, 7> Suffixes = {"", "K", "M", "B", "T", "P", "E"};
constexpr std::size_t MaxFullLength = 6;

// Two decimals, half away from zero, always with '.': the player's locale must not change
// what the board shows. y * 100 is exact in double for any float y, so the rounding sees the
// true value.
std::string TwoDecimals(float y) {
    const auto cents = static_cast<int64_t>(std::round(static_cast<double>(y) * 100.0));
    const int64_t fraction = cents % 100;
    // Cents below ten need the padding zero: 1205 cents split into 12 and 5 and give "12.05".
    return std::to_string(cents / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}

} // namespace

std::string MathUtil::AbbreviateNumber(int64_t number) {
    // The length counts the minus sign. Longer negative numbers still come back in full, through
    // the x <= 0 exit of _AbbreviateNumber.
    std::string full = std::to_string(number);
    if (full.size() <= MaxFullLength) return full;
    return _AbbreviateNumber(number, false);
}

std::string MathUtil::AbbreviateNumberWithRound(int number) { return _AbbreviateNumber(number, true); }

std::string MathUtil::_AbbreviateNumber(int64_t number, bool withRound) {
    const float x = static_cast<float>(number);
    // Zero and negatives have no usable logarithm, so they leave before it is taken.
    if (x <= 0) return std::to_string(number);
    // Logarithm and power are taken in double and rounded to single, each one step.
    const float digits = static_cast<float>(std::log10(static_cast<double>(x)));
    // Whole groups of three digits: 1234567 has a logarithm of about 6.09, so e is 2, the factor a
    // million and the result "1.23M", or "1M" with withRound. The clamp keeps the index inside
    // Suffixes.
    const int e = std::clamp(static_cast<int>(digits / 3.0f), 0, static_cast<int>(Suffixes.size()) - 1);
    if (e == 0) return std::to_string(number);
    const float factor = static_cast<float>(std::pow(10.0, 3.0 * e));
    const float y = x / factor;
    if (withRound) return std::to_string(static_cast<int64_t>(y)) + Suffixes[e];
    return TwoDecimals(y) + Suffixes[e];
}

void MathUtil::Swap(Vector3& a, Vector3& b) { std::swap(a, b); }
void MathUtil::Swap(Vector2& a, Vector2& b) { std::swap(a, b); }
void MathUtil::Swap(Color& a, Color& b) { std::swap(a, b); }
void MathUtil::Swap(float& a, float& b) { std::swap(a, b); }

Vector3 MathUtil::Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Vector3 MathUtil::Multi(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vector2 MathUtil::Multi(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

float MathUtil::GetRandomValue(float min, float max, float step) {
    // Written as a negated comparison so that a not-a-number step is caught too.
    if (!(step > 0) || !std::isfinite(step)) return min;
    const float steps = (max - min) / step;
    // Catches max below min, and not-a-number bounds.
    if (!(steps >= 0)) return min;
    // For 1 to 2 by 0.3, steps is 3.33 and lastStep 3, so the largest result is 1.9. The cap keeps
    // the cast in range and lastStep + 1 from overflowing.
    const int lastStep = steps >= static_cast<float>(INT_MAX - 1) ? INT_MAX - 1 : static_cast<int>(steps);
    const int k = Random::Range(0, lastStep + 1);
    return min + step * static_cast<float>(k);
}

float MathUtil::GetRandomSign() { return Random::Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f; }

float MathUtil::GetSign(float value) { return value / std::fabs(value); }

bool MathUtil::CheckLineSegmentIntersection(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4) {
    const float ax = p2.x - p1.x, ay = p2.y - p1.y;
    const float bx = p3.x - p4.x, by = p3.y - p4.y;
    const float cx = p1.x - p3.x, cy = p1.y - p3.y;
    const float den = ay * bx - ax * by;
    if (den == 0) return false;
    // alpha / den is the crossing's position along p1-p2 and beta / den along p3-p4; both must lie
    // in 0 .. 1. Comparing against den by its sign avoids the division.
    const float alpha = by * cx - bx * cy;
    const float beta = ax * cy - ay * cx;
    if (den > 0) return alpha >= 0 && alpha <= den && beta >= 0 && beta <= den;
    return alpha <= 0 && alpha >= den && beta <= 0 && beta >= den;
}

Vector3 MathUtil::GetLineIntersectionPoint(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4) {
    // A vertical line has no slope, so its x is put into the other line's equation instead.
    if (p1.x == p2.x) {
        if (p3.x == p4.x) return Vector3::Zero();
        const float m2 = (p4.y - p3.y) / (p4.x - p3.x);
        return {p1.x, p3.y + m2 * (p1.x - p3.x), 0};
    }
    const float m1 = (p2.y - p1.y) / (p2.x - p1.x);
    if (p3.x == p4.x) return {p3.x, p1.y + m1 * (p3.x - p1.x), 0};
    const float m2 = (p4.y - p3.y) / (p4.x - p3.x);
    if (m1 == m2) return Vector3::Zero();
    // Setting both line equations equal and solving for x: (0,0)-(2,2) and (0,2)-(2,0) have slopes
    // 1 and -1, so x = 2 / 2 = 1.
    const float x = (m1 * p1.x - m2 * p3.x + p3.y - p1.y) / (m1 - m2);
    return {x, p1.y + m1 * (x - p1.x), 0};
}

std::vector<std::size_t> MathUtil::ShuffledIndices(std::size_t count) {
    std::vector<std::size_t> left(count);
    std::iota(left.begin(), left.end(), std::size_t{0});
    std::vector<std::size_t> order;
    order.reserve(count);
    while (!left.empty()) {
        const auto k = static_cast<std::size_t>(Random::Range(0, static_cast<int>(left.size())));
        order.push_back(left[k]);
        // Erasing keeps the remaining indices in order and prevents repeats: for three elements,
        // draws 1, 1, 0 give the order 1, 2, 0. Each erase shifts the tail, so the cost grows with
        // the square of count.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return order;
}

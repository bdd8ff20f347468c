// A range of floats, given by its two ends.
#pragma once

struct FRange {
    float min;
    float max;
    constexpr FRange(float min_, float max_) : min(min_), max(max_) {}
    constexpr bool operator==(const FRange&) const = default;
};

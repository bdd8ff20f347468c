// Small maths helpers: the short form of large numbers shown to the player, swaps, component-
// wise vector maths, random picks and 2D line intersections.
#pragma once
#include "engine/Math.h"
#include "os/Random.h"
#include "util/FRange.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MathUtil {
public:
    // In full up to six characters (-99999 .. 999999), else with a suffix and two decimals.
    static std::string AbbreviateNumber(int64_t number);
    // With a suffix from 1000 on, the mantissa cut to its integer part: 1024 -> "1K".
    static std::string AbbreviateNumberWithRound(int number);
    // The shared rule, computed in single precision like the numbers the player is shown.
    static std::string _AbbreviateNumber(int64_t number, bool withRound);

    static void Swap(Vector3& a, Vector3& b);
    static void Swap(Vector2& a, Vector2& b);
    static void Swap(Color& a, Color& b);
    static void Swap(float& a, float& b);

    static Vector3 Abs(Vector3 v);
    static Vector3 Multi(Vector3 a, Vector3 b);
    static Vector2 Multi(Vector2 a, Vector2 b);

    // min + step * k with k uniform in 0 .. trunc((max - min) / step), both ends included.
    // A step that is not a positive finite number gives min.
    static float GetRandomValue(float min, float max, float step);
    static float GetRandomSign();
    // +1 or -1; zero gives not-a-number.
    static float GetSign(float value);

    // Whether segment p1-p2 meets segment p3-p4 in the x-y plane; touching ends count,
    // parallel and collinear segments do not.
    static bool CheckLineSegmentIntersection(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4);
    // Crossing of the lines through p1, p2 and p3, p4 in the x-y plane (z 0); parallel lines
    // give the zero vector.
    static Vector3 GetLineIntersectionPoint(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4);

    // A uniformly random permutation; the input is left as it is.
    template <class T>
    static std::vector<T> GetShuffle(const std::vector<T>& items) {
        std::vector<T> result;
        result.reserve(items.size());
        for (const std::size_t index : ShuffledIndices(items.size())) result.push_back(items[index]);
        return result;
    }
    template <class T, std::size_t N>
    static std::array<T, N> GetShuffle(const std::array<T, N>& items) {
        std::array<T, N> result{};
        const std::vector<std::size_t> order = ShuffledIndices(N);
        for (std::size_t i = 0; i < N; ++i) result[i] = items[order[i]];
        return result;
    }

    // A uniformly random element; the collection must not be empty.
    template <class Collection>
    static const auto& GetRandomItem(const Collection& items) {
        assert(std::size(items) > 0);
        return items[static_cast<std::size_t>(Random::Range(0, static_cast<int>(std::size(items))))];
    }

private:
    // Picks the next index uniformly among those left, one draw per element.
    static std::vector<std::size_t> ShuffledIndices(std::size_t count);
};

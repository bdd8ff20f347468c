// Small value types of the engine: 2D and 3D vectors, RGBA colours, rectangles.
#pragma once
#include <algorithm>
#include <cmath>

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Compares the floats exactly, without a tolerance, so two results that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Clamping makes a t past either end stop there: from x = 0 to x = 10, t = 1.2 gives 10,
        // not 12.
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Widening is implicit and puts the point at z = 0; the way back is explicit because it drops
    // z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr bool operator==(const Vector3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    // Clamped linear interpolation, component by component.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return LerpUnclamped(a, b, t);
    }
    // A t outside [0, 1] extrapolates along the line: from 0 to 10, t = 1.2 gives 12, so a curve
    // that overshoots keeps its overshoot.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
};

// RGBA with float channels in [0, 1].
struct Color {
    // The default is opaque white, which leaves the other colour unchanged in operator*.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Multiplies channel by channel, alpha included, so channels in [0, 1] stay in that range and
    // two half-transparent factors give alpha 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // From 0xRRGGBB (opaque) or with an explicit alpha.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // Each byte is masked out and divided by 255, so 0xFF8000 gives r = 1, g = 128 / 255
        // (about 0.502), b = 0. Bits above the lowest 24 are ignored; alpha comes from the
        // parameter alone and is not clamped.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color Lerp(Color x, Color y, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is blended like the other channels, independently of them, so a fade towards
        // Clear() darkens the colour as well as thinning it; WithAlpha changes the alpha alone.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;   // x, y: the lower-left corner
    // All four edges count as inside, so a point on the shared edge of two touching rectangles is
    // in both. A negative width or height contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
};

// Scalar form with the same clamp: Lerp(2, 6, 0.25) is 2 + 4 * 0.25 = 3.
constexpr float Lerp(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// Signed distances of simple 2D shapes, in pixels (negative inside), for the procedural art.
// Image coordinates: x right, y down. Angles are degrees counter-clockwise as seen on screen.
#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Sdf {

struct P {
    float x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
inline float Len(P a) { return std::sqrt(Dot(a, a)); }

inline constexpr float Pi = 3.14159265358979f;
inline float Rad(float degrees) { return degrees * Pi / 180; }
// The point at `degrees` on a circle, counter-clockwise on screen.
inline P OnCircle(P c, float radius, float degrees) {
    return {c.x + radius * std::cos(Rad(degrees)), c.y - radius * std::sin(Rad(degrees))};
}

inline float Circle(P p, P c, float r) { return Len(p - c) - r; }

inline float RoundBox(P p, P c, P half, float r) {
    const P q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    const P outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A stroke from a to b with round ends, r = half its width.
inline float Capsule(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}

// Part of a circle's outline from `from` degrees counter-clockwise over `sweep` degrees,
// r = half the stroke width, with round ends.
inline float Arc(P p, P c, float radius, float from, float sweep, float r) {
    const P d = p - c;
    float a = std::atan2(-d.y, d.x) * 180 / Pi - from;
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360;
    if (a <= sweep) return std::fabs(Len(d) - radius) - r;
    const float toStart = Len(p - OnCircle(c, radius, from));
    const float toEnd = Len(p - OnCircle(c, radius, from + sweep));
    return std::min(toStart, toEnd) - r;
}

// Any simple polygon, vertices in order (either winding).
inline float Polygon(P p, std::initializer_list<P> verts) {
    const P* v = verts.begin();
    const int n = static_cast<int>(verts.size());
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A five-pointed star pointing up: outer radius, inner radius.
inline float Star(P p, P c, float outer, float inner) {
    P v[10];
    for (int i = 0; i < 10; ++i) v[i] = OnCircle(c, i % 2 ? inner : outer, 90 + 36.0f * i);
    return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
// The outline of a shape, r = half its width.
inline float Outline(float d, float r) { return std::fabs(d) - r; }

}  // namespace Sdf

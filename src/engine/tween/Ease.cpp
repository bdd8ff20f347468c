// The easing curves, in their usual textbook forms.
#include "engine/tween/Ease.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;           // overshoot of about 10 %
// A larger overshoot for InOutBack, whose halves are each squeezed into half the time and height.
constexpr float kBackInOut = kBack * 1.525f;

float Cube(float x) { return x * x * x; }

// Four parabolas joined end to end. Since n equals d squared, the first reaches 1 at u = 1 / d,
// and the second starts there at 0.25 + 0.75 = 1.
float OutBounce(float u) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (u < 1 / d) return n * u * u;
    if (u < 2 / d) { u -= 1.5f / d; return n * u * u + 0.75f; }
    if (u < 2.5f / d) { u -= 2.25f / d; return n * u * u + 0.9375f; }
    u -= 2.625f / d;
    return n * u * u + 0.984375f;
}
}

float Evaluate(Ease ease, float u) {
    // Only the input is limited; the Back and Elastic curves still return values outside 0 to 1 on
    // the way.
    u = std::clamp(u, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return u;
    case Ease::InQuad: return u * u;
    case Ease::OutQuad: return u * (2 - u);
    // Both halves give 0.5 at the middle, so the curve has no jump.
    case Ease::InOutQuad: return u < 0.5f ? 2 * u * u : 1 - (2 - 2 * u) * (2 - 2 * u) / 2;
    case Ease::InCubic: return Cube(u);
    case Ease::OutCubic: return 1 - Cube(1 - u);
    case Ease::InOutCubic: return u < 0.5f ? 4 * Cube(u) : 1 - Cube(2 - 2 * u) / 2;
    case Ease::InSine: return 1 - std::cos(u * kPi / 2);
    case Ease::OutSine: return std::sin(u * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(u * kPi)) / 2;
    case Ease::InBack: return (kBack + 1) * Cube(u) - kBack * u * u;
    case Ease::OutBack: return 1 + (kBack + 1) * Cube(u - 1) + kBack * (u - 1) * (u - 1);
    case Ease::InOutBack: {
        const float x = 2 * u;
        if (u < 0.5f) return x * x * ((kBackInOut + 1) * x - kBackInOut) / 2;
        const float y = x - 2;
        return (y * y * ((kBackInOut + 1) * y + kBackInOut) + 2) / 2;
    }
    case Ease::OutBounce: return OutBounce(u);
    case Ease::OutElastic:
        // The ends are returned exactly, since the formula would finish at about 1.0005.
        if (u == 0 || u == 1) return u;
        return std::pow(2.0f, -10 * u) * std::sin((10 * u - 0.75f) * (2 * kPi / 3)) + 1;
    }
    // Reached only by a value that is not a named curve, which is treated as linear.
    return u;
}

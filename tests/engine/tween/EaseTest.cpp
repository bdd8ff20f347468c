// Easing curves: the ends are fixed and each curve has its known midpoint.
#include "engine/tween/Ease.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

// Midpoints worked out by hand from each curve's definition.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InSine, "InSine", 1 - std::sqrt(0.5f)},
    {Ease::OutSine, "OutSine", std::sqrt(0.5f)},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},       // dips below 0 before it goes
    {Ease::OutBack, "OutBack", 1.0876975f},      // overshoots 1
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::OutElastic, "OutElastic", 1.015625f},
};
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5);
    }
}

TEST(EaseTest, OutsideTheUnitRangeTheEndsHold) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Evaluate(c.ease, -0.5f), 0, 1e-6);
        EXPECT_NEAR(Evaluate(c.ease, 1.5f), 1, 1e-6);
    }
}

/*
 * Turns sRGB channels into linear light, weighs them into a luminance, and searches the shades of
 * a colour by the contrast ratio of two luminances.
 */
#include "theme/ColorContrast.h"

#include <cmath>

namespace ColorContrast {
namespace {

float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

float Ratio(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero; black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ShadeWithContrast(Color base, Color against, float ratio) {
    constexpr int Steps = 40;
    Color best = base;
    for (const Color towards : {Color::Black(), Color::White()}) {
        // Step 0 is base itself, so a colour that already passes comes back unchanged.
        for (int i = 0; i <= Steps; ++i) {
            Color c = Color::Lerp(base, towards, static_cast<float>(i) / Steps);
            c.a = base.a;
            if (Ratio(c, against) >= ratio) return c;
            if (Ratio(c, against) > Ratio(best, against)) best = c;
        }
    }
    return best;
}

}  // namespace ColorContrast

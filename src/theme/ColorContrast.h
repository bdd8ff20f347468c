// How far apart two colours read: relative luminance and contrast ratio as the WCAG define
// them, and a shade of a colour that keeps a given contrast against another.
#pragma once
#include "engine/Math.h"

namespace ColorContrast {

// 0 for black to 1 for white; the alpha is not looked at.
float RelativeLuminance(Color c);
// 1 (the same) to 21 (black on white), whichever is lighter.
float Ratio(Color a, Color b);
// `base` darkened (or, when no darkening gets there, lightened) step by step until it has at
// least `ratio` against `against`; the closest it gets when nothing does. Keeps base's alpha.
Color ShadeWithContrast(Color base, Color against, float ratio);

}  // namespace ColorContrast

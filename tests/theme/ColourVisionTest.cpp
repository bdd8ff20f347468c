// Colours that hold: every theme's digits read at 4.5:1 or more on every face, and in the
// high-contrast theme any two faces stay apart (CIEDE2000 of 10 or more) also as players with
// protanopia, deuteranopia or tritanopia see them (Machado, Oliveira and Fernandes 2009, full
// severity, applied to linear sRGB). Any two numbers from 2 to 2048 can stand side by side, so
// every pair of the eleven upper faces counts. The smallest differences are printed: README's
// table of them comes from this run.
#include "theme/ThemeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double MinDigitContrast = 4.5;
constexpr double MinColourBlindDifference = 10;

struct Lab { double L, a, b; };
using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
// Normal sight is one of the four, so every check and printed row that loops over these covers it
// too.
constexpr std::array<Vision, 4> Visions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
const char* NameOf(Vision v) {
    switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    default: return "tritanopia";
    }
}

// Machado et al. 2009, severity 1.0.
constexpr Matrix Protanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
// Rows are the output channels and columns the input channels. In all three matrices each row adds
// up to 1 within rounding, here 0.367322 + 0.860646 - 0.227968, which is why greys pass through
// unchanged.
constexpr Matrix Deuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix Tritanopia{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

// Decodes an sRGB channel to linear light, for example 0.5 to about 0.214. The luminance weights,
// the matrices and the Lab conversion below all expect linear values, so this must come first.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// Alpha is dropped: colours are measured as if opaque.
Rgb LinearOf(Color c) { return {Linear(c.r), Linear(c.g), Linear(c.b)}; }
double Luminance(const Rgb& l) { return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2]; }

// The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
// black from dividing by zero and makes white on black 1.05 / 0.05 = 21.
double Contrast(Color x, Color y) {
    const double a = Luminance(LinearOf(x)), b = Luminance(LinearOf(y));
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb Simulate(const Rgb& l, Vision v) {
    if (v == Vision::Normal) return l;
    const Matrix& m = v == Vision::Protanopia ? Protanopia : v == Vision::Deuteranopia ? Deuteranopia : Tritanopia;
    Rgb out{};
    // Negative coefficients can push a strong colour out of range: pure red gives blue -0.011820
    // for deuteranopia. The clamp brings it back to a colour a screen can show.
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2], 0.0, 1.0);
    return out;
}

Lab LabOf(const Rgb& l) {
    // The divisors are the white point, so linear white comes out as L 100 with a and b close to
    // 0. The one for y is 1 and is left out.
    const double x = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
    const double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
    const double z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
    // Near black a straight line replaces the cube root. Both give 6/29 at the threshold
    // 216/24389, so there is no jump where they meet.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// CIEDE2000 (Sharma, Wu and Dalal 2005), kL = kC = kH = 1.
double Ciede2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cm = (c1 + c2) / 2;
    // Stretches a for colours near grey: a mean chroma of 0 gives g = 0.5 and so 1.5 times a,
    // while for strong colours g falls towards 0.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        // A grey has no hue. It gets 0, and the two chroma product tests below keep that 0 from
        // counting as a real angle.
        if (a == 0 && b == 0) return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees the plain difference is
        // -340, which becomes 20.
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    const double lm = (p.L + q.L) / 2, cmp = (c1p + c2p) / 2;
    // If one colour is grey its hue is 0, so the sum is simply the hue of the other.
    double hm = h1 + h2;
    if (c1p * c2p != 0) {
        // The mean must lie on the short arc as well. For 350 and 10 the plain mean would be 180,
        // the opposite side; the last branch gives (360 - 360) / 2 = 0.
        if (std::fabs(h1 - h2) <= 180) hm = (h1 + h2) / 2;
        else hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hm - 30)) + 0.24 * std::cos(Radians(2 * hm)) +
                     0.32 * std::cos(Radians(3 * hm + 6)) - 0.20 * std::cos(Radians(4 * hm - 63));
    // The correction for blues: 30 at hue 275, and about 11 at 25 degrees to either side. Through
    // rt it makes chroma and hue differences interact.
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cmp, 7) / (std::pow(cmp, 7) + std::pow(25.0, 7)));
    // Lightness differences count fully around L 50, where sl is 1, and less towards black and
    // white.
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cmp, sh = 1 + 0.015 * cmp * t;
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

// The smallest difference between any two upper faces of a theme, as `v` sees them.
double SmallestFaceDifference(const Theme& t, Vision v) {
    double smallest = 1e9;
    // The measure is symmetric, so j starts after i and each pair is taken once: 55 pairs for
    // eleven faces. The start value of 1e9 would be returned for fewer than two.
    for (std::size_t i = 0; i < t.blockColors.size(); ++i)
        for (std::size_t j = i + 1; j < t.blockColors.size(); ++j) {
            const Lab a = LabOf(Simulate(LinearOf(t.blockColors[i].blockColorAbove), v));
            const Lab b = LabOf(Simulate(LinearOf(t.blockColors[j].blockColorAbove), v));
            smallest = std::min(smallest, Ciede2000(a, b));
        }
    return smallest;
}

double SmallestDigitContrast(const Theme& t) {
    double smallest = 1e9;
    for (const BlockColor& pair : t.blockColors) smallest = std::min(smallest, Contrast(t.numberColor, pair.blockColorAbove));
    return smallest;
}

TEST(ColourVisionTest, TheMeasuresAgreeWithPublishedValues) {
    // Sharma, Wu and Dalal's test pairs 1, 7, 17 and 25.
    struct Pair { Lab a, b; double expected; };
    // The first pair lies in the blues, where the rotation term acts, the second has a grey
    // without hue, and the third has hues on either side of 0 degrees.
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    // The expected values have four decimals, hence the tolerance.
    for (const Pair& p : pairs) EXPECT_NEAR(Ciede2000(p.a, p.b), p.expected, 1e-4);
    // White and greys stay what they are in every simulation; pure red loses its redness.
    for (Vision v : Visions) {
        const Rgb white = Simulate({1, 1, 1}, v);
        for (double c : white) EXPECT_NEAR(c, 1, 2e-3) << NameOf(v);
    }
    const Lab red = LabOf(Simulate(LinearOf(Color::Hex(0xFF0000)), Vision::Deuteranopia));
    EXPECT_GT(red.b, red.a);   // yellowish brown, as deuteranopes see red
    EXPECT_NEAR(Contrast(Color::White(), Color::Black()), 21, 1e-9);
}

TEST(ColourVisionTest, EveryThemesDigitsReadOnEveryFace) {
    for (const Theme& t : ThemeTable::Build()) {
        for (std::size_t i = 0; i < t.blockColors.size(); ++i)
            EXPECT_GE(Contrast(t.numberColor, t.blockColors[i].blockColorAbove), MinDigitContrast)
                << t.displayName << " pair " << i;
    }
}

TEST(ColourVisionTest, TheHighContrastThemesFacesStayApartForColourBlindPlayers) {
    const std::vector<Theme> themes = ThemeTable::Build();
    // The id doubles as the index. The reference points into the vector above, which therefore has
    // to stay alive in a variable of its own.
    const Theme& t = themes.at(static_cast<std::size_t>(ThemeId::HighContrast));
    EXPECT_TRUE(ThemeTable::IsFree(static_cast<int>(t.id)));
    for (Vision v : Visions) EXPECT_GE(SmallestFaceDifference(t, v), MinColourBlindDifference) << NameOf(v);

    // The figures README's table shows.
    std::printf("| theme | digits | normal | protanopia | deuteranopia | tritanopia |\n");
    // All themes are printed, but the difference limit was asserted for the high-contrast one
    // alone, so a small figure in another row fails nothing.
    for (const Theme& theme : themes) {
        std::printf("| %s | %.1f:1 |", theme.displayName.c_str(), SmallestDigitContrast(theme));
        for (Vision v : Visions) std::printf(" %.1f |", SmallestFaceDifference(theme, v));
        std::printf("\n");
    }
}

}  // namespace

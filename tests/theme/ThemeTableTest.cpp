// The nine theme records: complete, and readable. Neighbouring numbers must differ in
// lightness (not hue alone, which colour-blind players may not see) and digits must stand out
// from every face. Lightness is CIE L*, contrast the WCAG ratio of relative luminances.
#include "theme/ThemeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

constexpr float MinNeighbourLightnessGap = 12;   // L* units
constexpr float MinDigitContrast = 4.5f;         // WCAG body text: digits are small on a phone
constexpr float MinMenuTextContrast = 4.5f;      // WCAG body text

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

float Lightness(Color c) {
    const float y = Luminance(c);
    return y > 216.0f / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0f / 27;
}

float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST(ThemeTableTest, NineCompleteThemesAtTheIndexOfTheirId) {
    const std::vector<Theme> themes = ThemeTable::Build();
    ASSERT_EQ(themes.size(), 9u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < themes.size(); ++i) {
        const Theme& t = themes[i];
        EXPECT_EQ(static_cast<std::size_t>(t.id), i);
        EXPECT_EQ(t.blockColors.size(), 11u);
        EXPECT_EQ(t.price(), 1000);
        names.insert(t.displayName);
        for (const Color c : {t.bgColor, t.maskColor, t.borderColor, t.numberColor, t.uiTxtColor, t.lvObjColor,
                              t.lvBgColor, t.nextLvBgColor, t.itemAboveColor, t.itemBelowColor, t.crownColor,
                              t.continueColor})
            EXPECT_EQ(c.a, 1) << t.displayName;
        for (const BlockColor& p : t.blockColors) {
            EXPECT_EQ(p.blockColorAbove.a, 1) << t.displayName;
            // The lower face is the darker one: it reads as the block's side or rim.
            EXPECT_LT(Lightness(p.blockColorBelow), Lightness(p.blockColorAbove)) << t.displayName;
        }
    }
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(themes[0].id, ThemeId::Default);
}

TEST(ThemeTableTest, ThereAreDarkAndLightThemesOfBothStyles) {
    int dark = 0, light = 0, shadow = 0, outline = 0;
    for (const Theme& t : ThemeTable::Build()) {
        const float l = Lightness(t.bgColor);
        dark += l < 20;
        light += l > 80;
        (t.blockStyle == BlockStyle::Shadow ? shadow : outline)++;
    }
    EXPECT_GE(dark, 1);
    EXPECT_GE(light, 1);
    EXPECT_GE(shadow, 1);
    EXPECT_GE(outline, 1);
}

TEST(ThemeTableTest, NeighbouringNumbersDifferInLightnessAlsoAcrossTheWrap) {
    for (const Theme& t : ThemeTable::Build()) {
        const std::size_t n = t.blockColors.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Pair n-1 (2048) is followed by pair 0 again (4096).
            const Color a = t.blockColors[i].blockColorAbove, b = t.blockColors[(i + 1) % n].blockColorAbove;
            EXPECT_GE(std::fabs(Lightness(a) - Lightness(b)), MinNeighbourLightnessGap)
                << t.displayName << " pairs " << i << " and " << (i + 1) % n;
        }
    }
}

TEST(ThemeTableTest, DigitsStandOutFromEveryFaceAndMenuTextFromTheBackground) {
    for (const Theme& t : ThemeTable::Build()) {
        for (std::size_t i = 0; i < t.blockColors.size(); ++i)
            EXPECT_GE(Contrast(t.numberColor, t.blockColors[i].blockColorAbove), MinDigitContrast)
                << t.displayName << " pair " << i;
        EXPECT_GE(Contrast(t.uiTxtColor, t.bgColor), MinMenuTextContrast) << t.displayName;
    }
}

TEST(ThemeTableTest, MeasuresAgreeWithKnownValues) {
    EXPECT_NEAR(Lightness(Color::White()), 100, 0.01f);
    EXPECT_NEAR(Lightness(Color::Black()), 0, 0.01f);
    EXPECT_NEAR(Lightness(Color::Hex(0x777777)), 50.0f, 0.5f);
    EXPECT_NEAR(Contrast(Color::White(), Color::Black()), 21, 0.01f);
}

}  // namespace

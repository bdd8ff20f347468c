// The app's icon: the shapes launchers expect, the first theme's block colours, real digits.
#include "engine/render/Sprite.h"
#include "platform/sdl/AssetDir.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindowManners.h"
#include "assets/art/AppIconArt.h"
#include "assets/art/ProceduralArt.h"
#include "theme/ThemeTable.h"
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

class AppIcon : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        SdlFonts fonts;
        std::string error;
        ASSERT_TRUE(fonts.Load(error)) << error;
        fonts.MakeDigitSprites();
        ProceduralArt::RegisterAll();
    }
    static void TearDownTestSuite() { TTF_Quit(); }
};

struct Rgb {
    int r, g, b;
};
Rgb At(const Bitmap& img, float fx, float fy) {
    const uint8_t* p = img.Pixel(static_cast<int>(fx * img.width), static_cast<int>(fy * img.height));
    return {p[0], p[1], p[2]};
}
Rgb Of(Color c) { return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)}; }
int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

}  // namespace

TEST_F(AppIcon, EachShapeIsOpaqueWhereLaunchersNeedItAndTransparentOnlyInRoundedCorners) {
    for (const AppIconShape shape : {AppIconShape::Rounded, AppIconShape::FullBleed, AppIconShape::Maskable}) {
        for (const int size : {48, 192, 512}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(shape)) + " at " + std::to_string(size));
            const Bitmap img = AppIconArt::Draw(size, shape);
            ASSERT_EQ(img.width, size);
            ASSERT_EQ(img.height, size);
            int transparent = 0;
            for (size_t i = 3; i < img.rgba.size(); i += 4) transparent += img.rgba[i] < 255;
            if (shape == AppIconShape::Rounded) {
                EXPECT_EQ(img.Pixel(0, 0)[3], 0);
                EXPECT_EQ(img.Pixel(size - 1, size - 1)[3], 0);
                EXPECT_EQ(img.Pixel(size / 2, 1)[3], 255) << "the plate reaches the edges between the corners";
                // Four rounded corners and the anti-aliased edge, nothing inside.
                EXPECT_LT(transparent, size * size / 25 + 4 * size);
            } else {
                EXPECT_EQ(transparent, 0);
            }
        }
    }
    EXPECT_EQ(AppIconArt::Draw(0, AppIconShape::Rounded).width, 0);
}

// A launcher may cut a maskable icon down to its central circle: outside it only the plain
// board colour may show.
TEST_F(AppIcon, AMaskableIconKeepsItsBlocksInsideTheSafeCircle) {
    const int size = 512;
    const Bitmap img = AppIconArt::Draw(size, AppIconShape::Maskable);
    const Rgb plate = Of(ThemeTable::Build().front().maskColor);
    const float radius = AppIconArt::MaskableSafeRadius * size;
    int outside = 0, differs = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) <= radius) continue;
            ++outside;
            const uint8_t* p = img.Pixel(x, y);
            differs += Distance({p[0], p[1], p[2]}, plate) > 6;
        }
    }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(differs, 0);
    EXPECT_GT(Distance(At(img, 0.4f, 0.4f), plate), 60) << "the blocks show inside the circle";
}

// Blocks 2, 4 / 8, 16 in the first theme's colour pairs, each with its number in the theme's
// number colour: the picture a player knows from the board.
TEST_F(AppIcon, ShowsFourBlocksInTheFirstThemesColoursWithTheirDigits) {
    const Theme theme = ThemeTable::Build().front();
    const Bitmap img = AppIconArt::Draw(512, AppIconShape::Rounded);
    struct Expect {
        int pair;
        float cx, cy;   // block centre, fraction of the icon (y down)
    };
    const float lo = 0.5f - 1.31f / 6, hi = 0.5f + 1.31f / 6;
    for (const Expect& e : {Expect{0, lo, lo}, Expect{1, hi, lo}, Expect{2, lo, hi}, Expect{3, hi, hi}}) {
        SCOPED_TRACE("pair " + std::to_string(e.pair));
        // The upper face beside the number: the pair's colour, shaded a little by the face's light.
        const Rgb face = At(img, e.cx - 0.11f, e.cy);
        const Rgb above = Of(theme.blockColors[e.pair].blockColorAbove);
        EXPECT_LT(Distance(face, above), 45) << face.r << "," << face.g << "," << face.b;
        // Somewhere on the number's row the ink of the digits.
        const Rgb ink = Of(theme.numberColor);
        int best = 1000;
        for (float dx = -0.06f; dx <= 0.06f; dx += 0.002f)
            for (float dy = -0.04f; dy <= 0.04f; dy += 0.004f) best = std::min(best, Distance(At(img, e.cx + dx, e.cy + dy), ink));
        EXPECT_LT(best, 30);
    }
}

// The window's icon is the PNG the build drew beside the fonts, the same pixels as drawing it
// here; a file of another size (a stale or foreign one) is not taken: the icon is drawn.
TEST_F(AppIcon, WindowIconIsTheBuildsFileAndIsDrawnWhenThatDoesNotFit) {
    ASSERT_FALSE(AssetDir::Find("window-icon.png").empty()) << "the build did not draw window-icon.png";
    const Bitmap drawn = SdlWindowManners::DrawIcon();
    const Bitmap read = SdlWindowManners::MakeIcon();
    ASSERT_EQ(read.width, drawn.width);
    ASSERT_EQ(read.height, drawn.height);
    EXPECT_TRUE(read.rgba == drawn.rgba) << "the file's pixels are not the drawn icon's";

    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tessavoy-window-icon-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(small, nullptr);
    SDL_FillRect(small, nullptr, SDL_MapRGBA(small->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(small, (dir / "window-icon.png").string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(small);
    const char* before = std::getenv(AssetDir::EnvOverride);
    const std::string kept = before ? before : "";
    setenv(AssetDir::EnvOverride, dir.string().c_str(), 1);
    const Bitmap fallback = SdlWindowManners::MakeIcon();
    if (before) setenv(AssetDir::EnvOverride, kept.c_str(), 1);
    else unsetenv(AssetDir::EnvOverride);
    fs::remove_all(dir);
    EXPECT_EQ(fallback.width, drawn.width);
    EXPECT_TRUE(fallback.rgba == drawn.rgba);
}

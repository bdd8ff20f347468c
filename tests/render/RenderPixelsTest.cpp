// The headless SDL backend draws a known scene; the pixels that matter are checked.
#include "RenderScene.h"
#include "engine/render/LineRenderer.h"
#include "support/ChildProcess.h"
#include "platform/sdl/SdlBackend.h"
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <filesystem>
#include <memory>
#include <vector>
#include <sys/resource.h>

namespace {

// Channels are kept as int rather than bytes, so a test can subtract two of them and get a
// negative result, as IsBackground and the outline band check do.
struct Rgb {
    int r, g, b;
};

// Shared fixture: a test puts sprites or UI elements into scene, Render draws them and copies the
// frame into pixels, and At, IsBackground and CountNonBackground read that copy. A change to the
// scene is not seen by them until the next Render. Pixel (0, 0) is the top left corner, y grows
// downwards, and the world origin falls at (100, 100), with 20 pixels to a world unit.
class RenderPixels : public ::testing::Test {
protected:
    // A fatal googletest assertion returns from its function and so can't stand in a constructor.
    // The result of Init is stored here and asserted in SetUp, whose failure keeps the test body
    // from running.
    RenderPixels() {
        SdlOptions o;
        o.headless = true;
        o.width = RenderScene::Width;
        o.height = RenderScene::Height;
        initialised = backend.Init(o);
    }
    void SetUp() override { ASSERT_TRUE(initialised) << backend.LastError(); }

    void Render() {
        backend.Render(scene.engine);
        int w = 0, h = 0;
        ASSERT_TRUE(backend.ReadPixels(pixels, w, h)) << backend.LastError();
        // At computes its index from RenderScene::Width, so a frame of another size would make it
        // read the wrong pixel or run past the end of the vector.
        ASSERT_EQ(w, RenderScene::Width);
        ASSERT_EQ(h, RenderScene::Height);
    }
    Rgb At(int x, int y) const {
        // Rows follow each other without padding: At(100, 77) reads element 77 * 200 + 100 =
        // 15500. There is no range check, so x and y must lie in 0..199.
        const uint32_t p = pixels[static_cast<size_t>(y) * RenderScene::Width + x];
        // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest byte; the top byte is
        // ignored.
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    bool IsBackground(int x, int y) const {
        const Rgb c = At(x, y);
        // These are the channels of RenderScene::Background, 0x102030, and must change together
        // with it. The tolerance of 2 absorbs rounding: red, for example, may be 14 to 18.
        return std::abs(c.r - 0x10) <= 2 && std::abs(c.g - 0x20) <= 2 && std::abs(c.b - 0x30) <= 2;
    }
    // The right and bottom limits are exclusive, so (100, 50, 150, 100) looks at 50 x 50 = 2500
    // pixels and neighbouring regions share none.
    int CountNonBackground(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += IsBackground(x, y) ? 0 : 1;
        return n;
    }
    int CountNonBackgroundEverywhere() const { return CountNonBackground(0, 0, RenderScene::Width, RenderScene::Height); }

    RenderScene scene;   // before the backend: Init sets the engine's screen size
    SdlBackend backend;
    bool initialised = false;
    std::vector<uint32_t> pixels;
};

// Adds a white picture centred on the screen that covers pixels 50 to 149 both ways, since 540
// units / 5.4 = 100 pixels. The returned pointer lets a test change the fill and render the same
// image again.
Image* Filled(RenderScene& s, Image::FillMethod method, float amount, bool clockwise = true) {
    Image* img = s.AddImage("fill", {0, 0}, {540, 540}, ArtNames::White, Color::White());   // 100 x 100 px
    img->type = Image::Type::Filled;
    img->fillMethod = method;
    img->fillAmount = amount;
    img->fillClockwise = clockwise;
    return img;
}

}  // namespace

TEST_F(RenderPixels, ABlockFaceCarriesItsTintAndItsCornersStayClear) {
    scene.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Color{0.5f, 0.05f, 0.05f, 1}, 0, 0);
    scene.AddSprite(ArtNames::BlockAboveOutline, {0, 0, 0}, Color{1, 0.1f, 0.1f, 1}, 0, 1);
    Render();
    const Rgb centre = At(100, 100);
    // Half red gives at most about 128, so a value above 200 can only come from the sprite with
    // sorting order 1, which must therefore lie on top.
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    // The outline band shows the darker lower face.
    const Rgb band = At(100, 100 - 23);
    // The lower sprite's red of 0.5 is about 128: above 100, yet clearly darker than the centre.
    EXPECT_GT(band.r, 100);
    EXPECT_LT(band.r, centre.r - 40);
    // Rounded corners: the very corner of the 50-pixel frame is background.
    EXPECT_TRUE(IsBackground(76, 76));
    EXPECT_TRUE(IsBackground(123, 123));
}

// Red is added first in both cases, so insertion order alone would leave blue on top each time.
// The case with red on layer 2 passes only if the layer decides.
TEST_F(RenderPixels, TheHigherSortingLayerWinsWhereSpritesOverlap) {
    struct Case {
        int redLayer, blueLayer;
        bool redOnTop;
    };
    for (const Case c : {Case{2, 1, true}, Case{1, 2, false}}) {
        RenderScene s;
        s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Color{1, 0, 0, 1}, c.redLayer);
        s.AddSprite(ArtNames::BlockBelow, {0.5f, 0, 0}, Color{0, 0, 1, 1}, c.blueLayer);
        // The fixture's Render draws the member scene, so the local one is handed to the backend
        // directly. The frame still goes into pixels, because At reads from there.
        backend.Render(s.engine);
        int w = 0, h = 0;
        ASSERT_TRUE(backend.ReadPixels(pixels, w, h));
        // Half a unit moves the blue block 10 pixels to the right, so with blocks 50 pixels wide x
        // = 105 lies inside both.
        const Rgb overlap = At(105, 100);
        EXPECT_EQ(overlap.r > overlap.b, c.redOnTop) << "red layer " << c.redLayer;
    }
}

TEST_F(RenderPixels, HiddenPanelsAndTransparentGroupsDrawNothing) {
    Image* panel = scene.AddImage("panel", {0, 0}, {700, 700}, ArtNames::Panel, Color::White());
    panel->type = Image::Type::Sliced;
    // The label is a child of the panel, so the zero counts below also prove that hiding or fading
    // a parent takes its children along.
    Image* label = scene.AddImage("label", {0, 0}, {300, 100}, ArtNames::Button, Color{0, 1, 0, 1}, &panel->entity());
    Render();
    ASSERT_GT(CountNonBackgroundEverywhere(), 100 * 100);   // the panel is there when shown

    panel->entity().SetActive(false);
    Render();
    EXPECT_EQ(CountNonBackgroundEverywhere(), 0);

    panel->entity().SetActive(true);
    CanvasGroup* group;
    {
        Engine::BuildScope scope;
        group = panel->entity().AddComponent<CanvasGroup>();
    }
    group->alpha = 0;
    Render();
    EXPECT_EQ(CountNonBackgroundEverywhere(), 0);

    group->alpha = 0.5f;   // half way: the panel's white is mixed with the background
    // The green label covers the centre of the panel and would otherwise colour the pixel sampled
    // below.
    label->entity().SetActive(false);
    Render();
    const Rgb mixed = At(100, 100);
    // Red is expected near (255 + 16) / 2 = 135 and blue near (255 + 48) / 2 = 151, each give or
    // take 4.
    EXPECT_NEAR(mixed.r, (255 + 0x10) / 2, 4);
    EXPECT_NEAR(mixed.b, (255 + 0x30) / 2, 4);
}

TEST_F(RenderPixels, RadialFillOfAQuarterCoversTheQuadrantItSweeps) {
    Image* fill = Filled(scene, Image::FillMethod::Radial360, 0.25f);
    Render();
    // Clockwise from the top: the top-right quadrant.
    EXPECT_FALSE(IsBackground(125, 75));
    EXPECT_TRUE(IsBackground(75, 75));
    EXPECT_TRUE(IsBackground(75, 125));
    EXPECT_TRUE(IsBackground(125, 125));
    const int quadrant = CountNonBackground(100, 50, 150, 100);
    // 95 percent of the quadrant's 2500 pixels is 2375, which leaves room for uneven pixels along
    // the slanted or shared edges.
    EXPECT_GT(quadrant, 50 * 50 * 95 / 100);
    EXPECT_LT(CountNonBackgroundEverywhere() - quadrant, 50 * 2);   // at most a seam along the edges

    // The same quarter now sweeps the other way from the top, so it moves from the top right
    // quadrant to the top left.
    fill->fillClockwise = false;
    Render();
    EXPECT_FALSE(IsBackground(75, 75));
    EXPECT_TRUE(IsBackground(125, 75));
}

TEST_F(RenderPixels, LinearFillsGrowFromTheLeftAndFromTheBottom) {
    Image* fill = Filled(scene, Image::FillMethod::Horizontal, 0.5f);
    Render();
    EXPECT_FALSE(IsBackground(60, 100));
    EXPECT_TRUE(IsBackground(140, 100));
    // Half of the 100 x 100 picture is 5000 pixels; the tolerance of 100 is one column of it.
    EXPECT_NEAR(CountNonBackgroundEverywhere(), 50 * 100, 100);

    // The amount stays at one half. Since y grows downwards, the bottom half is rows 100 to 149,
    // which holds y = 140 but not y = 60.
    fill->fillMethod = Image::FillMethod::Vertical;
    Render();
    EXPECT_FALSE(IsBackground(100, 140));
    EXPECT_TRUE(IsBackground(100, 60));
}

TEST_F(RenderPixels, TextDrawsInsideItsRectOnly) {
    Entity* e = scene.AddElement("label", {0, 0}, {540, 216});   // 100 x 40 px at the centre
    {
        Engine::BuildScope scope;
        auto* t = e->AddComponent<Text>();
        t->text = "888";
        t->fontSize = 130;   // 24 px
        t->bold = true;
    }
    Render();
    const int inside = CountNonBackground(50, 80, 150, 120);
    EXPECT_GT(inside, 150);
    // Equal counts mean that not one pixel outside the rect differs from the background.
    EXPECT_EQ(CountNonBackgroundEverywhere(), inside);
}

TEST_F(RenderPixels, ThickLinesAreDrawnAcrossTheirWidth) {
    {
        Engine::BuildScope scope;
        auto* line = Entity::Create("Line")->AddComponent<LineRenderer>();
        // At 20 pixels a unit the line runs from x = 40 to x = 160 and, 10 pixels thick, from
        // about y = 95 to y = 105. So y = 96 is still inside, while y = 90 and x = 30 are not.
        line->positions = {{-3, 0, 0}, {3, 0, 0}};
        line->startWidth = line->endWidth = 0.5f;   // 10 px
        line->startColor = line->endColor = Color{0, 1, 0, 1};
    }
    Render();
    EXPECT_GT(At(100, 100).g, 240);
    EXPECT_GT(At(100, 96).g, 240);
    EXPECT_TRUE(IsBackground(100, 90));
    EXPECT_TRUE(IsBackground(30, 100));   // beyond the end
}

TEST_F(RenderPixels, AReplacedSpritePictureIsUploadedAgain) {
    // Registers an opaque one-colour picture under the same name on each call. Eight pixels at 4
    // per unit make 2 units, or 40 screen pixels around the centre.
    auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
        auto bmp = std::make_shared<Bitmap>(8, 8);
        for (size_t i = 0; i < bmp->rgba.size(); i += 4) {
            bmp->rgba[i] = r;
            bmp->rgba[i + 1] = g;
            bmp->rgba[i + 2] = b;
            bmp->rgba[i + 3] = 255;
        }
        Sprite s;
        s.name = "TestSwatch";
        s.image = bmp;
        s.pixelWidth = s.pixelHeight = 8;
        s.pixelsPerUnit = 4;
        return Sprites::Add(std::move(s));
    };
    Sprite* swatch = solid(255, 0, 0);
    scene.AddSprite("TestSwatch", {0, 0, 0}, Color::White());
    Render();
    EXPECT_GT(At(100, 100).r, 240);
    // The renderer added above still holds the first pointer. Only if the second Add returns that
    // same sprite does the renderer see the blue picture without being touched itself.
    EXPECT_EQ(solid(0, 0, 255), swatch);   // same sprite, new picture
    Render();
    EXPECT_GT(At(100, 100).b, 240);
    // Red left over here would mean that the texture made for the first picture was still in use.
    EXPECT_LT(At(100, 100).r, 20);
}

// Sprites and texts come from different textures and are regrouped by texture for drawing;
// where they overlap, the later one must still be on top.
TEST_F(RenderPixels, OverlappingSpritesAndTextsKeepTheirOrder) {
    scene.AddImage("under", {-270, 0}, {540, 540}, ArtNames::White, Color{1, 0, 0, 1});   // x 0..100 px
    Entity* label = scene.AddElement("label", {0, 0}, {1080, 216});                        // 200 x 40 px
    {
        Engine::BuildScope scope;
        auto* t = label->AddComponent<Text>();
        t->text = "8888888";
        t->fontSize = 130;   // 24 px
        t->bold = true;
        t->color = Color{0, 1, 0, 1};
    }
    scene.AddImage("over", {270, 0}, {540, 540}, ArtNames::White, Color{0, 0, 1, 1});     // x 100..200 px
    // 420 / 5.4 is about 78 pixels up, which puts the circle's centre at y = 22. It uses another
    // picture than its neighbours and stays clear of the rows scanned below.
    scene.AddImage("aside", {0, 420}, {200, 100}, ArtNames::Circle, Color::White());      // above the label
    Render();
    int textOnRed = 0, textOnBlue = 0;
    for (int y = 80; y < 120; ++y) {
        for (int x = 2; x < 198; ++x) {
            const Rgb c = At(x, y);
            // Both images have no green at all, so a strong green marks the text. The faint edge
            // pixels of the glyphs are skipped.
            if (c.g < 128) continue;
            (x < 100 ? textOnRed : textOnBlue) += 1;
        }
    }
    EXPECT_GT(textOnRed, 50) << "the label is drawn over the earlier image";
    EXPECT_EQ(textOnBlue, 0) << "the later image covers the label";
    EXPECT_GT(At(100, 22).r, 200) << "the circle above is drawn too";
}

// A sliced picture's parts without a visible texel are left out; a part with one must not be.
TEST_F(RenderPixels, SlicedPartsWithInkAreDrawnAndHollowMiddlesStayClear) {
    auto bmp = std::make_shared<Bitmap>(32, 32);   // clear but for a dot in the top edge's middle
    for (int y = 2; y < 6; ++y)
        for (int x = 14; x < 18; ++x) {
            uint8_t* p = bmp->Pixel(x, y);
            // All four channels are set, alpha included, so the dot is opaque white and takes the
            // image's tint.
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    Sprite s;
    s.name = "TestDotFrame";
    s.image = bmp;
    s.pixelWidth = s.pixelHeight = 32;
    s.pixelsPerUnit = 10;   // a border of 8 texels is 80 UI units, about 15 px here
    s.borderLeft = s.borderBottom = s.borderRight = s.borderTop = 8;
    Sprites::Add(std::move(s));
    Image* frame = scene.AddImage("frame", {0, 0}, {540, 540}, "TestDotFrame", Color{0, 1, 0, 1});   // 100 x 100 px
    frame->type = Image::Type::Sliced;
    Image* ring = scene.AddImage("ring", {0, 0}, {1000, 1000}, ArtNames::BoardBorder, Color::White());
    // The ring is 1000 / 5.4, about 185 pixels wide, so its top edge starts near y = 7, within the
    // 12 rows counted at the end.
    ring->type = Image::Type::Sliced;
    Render();
    // The frame starts at y = 50 and 8 border texels take about 15 pixels, so texel rows 2 to 5
    // land at about y = 54 to 61. Across, the stretched dot spans about x = 91 to 109.
    EXPECT_GT(At(100, 57).g, 200) << "the dot in the top part";
    EXPECT_TRUE(IsBackground(100, 100)) << "the hollow middles";
    EXPECT_TRUE(IsBackground(100, 140));
    EXPECT_GT(CountNonBackground(0, 0, 200, 12), 200) << "the ring's top edge";
}

TEST_F(RenderPixels, DigitSpritesBecomeFontGlyphsOfTheSameSize) {
    for (char ch : {'0', '8', 'K', '+'}) {
        const Sprite* s = Sprites::Get(ArtNames::Digit(ch));
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->image);
        EXPECT_EQ(s->pixelWidth, ArtNames::DigitPixelWidth);
        EXPECT_EQ(s->pixelHeight, ArtNames::DigitPixelHeight);
        int clear = 0, ink = 0;
        // Starts at 3 and steps by 4 to visit only the alpha bytes. Partly clear edge pixels count
        // as neither clear nor ink.
        for (size_t i = 3; i < s->image->rgba.size(); i += 4) {
            clear += s->image->rgba[i] == 0;
            ink += s->image->rgba[i] == 255;
        }
        // Both minimums are needed: an empty cell fails this one, a solidly filled cell the next.
        EXPECT_GT(ink, 500) << ch;
        EXPECT_GT(clear, 500) << ch;
        // The cell's corner is outside every glyph.
        EXPECT_EQ(s->image->Pixel(0, 0)[3], 0) << ch;
    }
}

TEST_F(RenderPixels, ScreenshotsArePngsOfTheLastFrameAndBadPathsSayWhy) {
    scene.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Color{0, 1, 0, 1});
    Render();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() / (std::string("tessavoy-render-") + info->name());
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(backend.SaveScreenshot(path)) << backend.LastError();
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, RenderScene::Width);
    EXPECT_EQ(png->h, RenderScene::Height);
    Uint8 r = 0, g = 0, b = 0;
    SDL_LockSurface(png);
    // Rows are stepped by pitch, not by width, because a surface may pad its rows.
    const auto* row = static_cast<const Uint8*>(png->pixels) + 100 * png->pitch;
    // Zeroed first, because the copy below fills only as many bytes as the loaded format has per
    // pixel, which may be three of the four.
    Uint32 px = 0;
    std::memcpy(&px, row + 100 * png->format->BytesPerPixel, png->format->BytesPerPixel);
    SDL_GetRGB(px, png->format, &r, &g, &b);
    SDL_UnlockSurface(png);
    SDL_FreeSurface(png);
    EXPECT_GT(g, 200);
    EXPECT_LT(r, 40);

    // The folder "missing" is never created, so the file can't be opened, and the error has to
    // name it.
    EXPECT_FALSE(backend.SaveScreenshot((dir / "missing" / "frame.png").string()));
    EXPECT_NE(backend.LastError().find("frame.png"), std::string::npos);

    // A disk that fills up while the next screenshot is written (a file size limit, in a
    // child process) leaves the earlier picture whole, and nothing else in the folder.
    const std::uintmax_t before = std::filesystem::file_size(path);
    // The limit holds for a whole process and would hamper later tests, hence the child. It
    // returns 0 if the save failed as expected, 10 if the limit couldn't be set and 11 if the save
    // claimed success.
    const int child = RunInChild([&] {
        // By default this signal ends the process. When it is ignored, the write beyond the limit
        // returns an error instead, which the backend must report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Half the size of the existing file is too little for the same frame, so the write breaks
        // off partway.
        const rlimit limit{static_cast<rlim_t>(before / 2), static_cast<rlim_t>(before / 2)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        return backend.SaveScreenshot(path) ? 11 : 0;
    });
    EXPECT_EQ(child, 0);
    EXPECT_EQ(std::filesystem::file_size(path), before);
    SDL_Surface* again = IMG_Load(path.c_str());
    EXPECT_NE(again, nullptr) << IMG_GetError();
    if (again) SDL_FreeSurface(again);
    // One entry means only frame.png is left; a partial or temporary file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1);
    std::filesystem::remove_all(dir);
}

#include "assets/art/ProceduralArt.h"
#include "assets/art/ArtCanvas.h"
#include "assets/art/ArtNames.h"
#include "assets/art/IconArt.h"
#include "engine/render/Sprite.h"
#include <memory>
#include <utility>

using Sdf::P;

namespace {

constexpr int BlockPixels = 256;
constexpr float BlockPixelsPerUnit = 102.4f;   // 2.5 units
// About 0.09 units at this scale. The chain marks also draw their dark outer edge into this
// margin, up to 7 of its 9 pixels.
constexpr float BlockInset = 9;                // transparent margin around the lower face
constexpr float BlockCorner = 44;
constexpr float OutlineBand = 13;              // lower face seen around the Outline upper face
constexpr float ShadowLip = 24;                // lower face seen under the Shadow upper face

// The borders that keep their size when a sliced sprite is stretched, in pixels. Brace lists
// follow this order, so {24, 0, 24, 0} means left and right only.
struct Slice {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// Takes the image by value and moves it into shared storage, so its size has to be read before
// that move.
void Register(const char* name, Bitmap image, float pixelsPerUnit, Slice slice = {}) {
    Sprite s;
    s.name = name;
    s.pixelWidth = image.width;
    s.pixelHeight = image.height;
    s.pixelsPerUnit = pixelsPerUnit;
    s.borderLeft = slice.left;
    s.borderBottom = slice.bottom;
    s.borderRight = slice.right;
    s.borderTop = slice.top;
    s.image = std::make_shared<const Bitmap>(std::move(image));
    Sprites::Add(std::move(s));
}

Slice Even(float b) { return {b, b, b, b}; }

// Faces are white with a slight fall-off towards the bottom, so a tint reads as lit from above.
auto VerticalShade(float top, float bottom, float y0, float y1) {
    return [=](P p) {
        // Canvas y grows downwards, so y0 is the upper edge; rows outside the range keep the end
        // shades. y0 and y1 must differ. For BlockBelow, y = 128 lies halfway between 9 and 247
        // and gets 0.95.
        const float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
        const float v = top + (bottom - top) * t;
        return Color{v, v, v, 1};
    };
}

Bitmap BlockBelow() {
    ArtCanvas c(BlockPixels, BlockPixels);
    const float half = BlockPixels / 2.0f - BlockInset;
    c.Fill([=](P p) { return Sdf::RoundBox(p, {128, 128}, {half, half}, BlockCorner); },
           VerticalShade(1.0f, 0.9f, BlockInset, BlockPixels - BlockInset));
    return c.ToBitmap();
}

Bitmap BlockAboveOutline() {
    ArtCanvas c(BlockPixels, BlockPixels);
    const float half = BlockPixels / 2.0f - BlockInset - OutlineBand;
    const float top = BlockInset + OutlineBand, bottom = BlockPixels - top;
    // The corner radius shrinks by the band's width, 44 to 31, which keeps the visible band
    // equally wide around the corners.
    auto face = [=](P p) { return Sdf::RoundBox(p, {128, 128}, {half, half}, BlockCorner - OutlineBand); };
    c.Fill(face, VerticalShade(0.97f, 0.9f, top, bottom));
    // A thin bright rim along the upper edge, like light catching a bevel.
    c.Fill([=](P p) { return Sdf::Intersect(Sdf::Outline(face(p) + 3, 2.5f), p.y - 110); }, Color{1, 1, 1, 0.8f});
    return c.ToBitmap();
}

Bitmap BlockAboveShadow() {
    ArtCanvas c(BlockPixels, BlockPixels);
    // The upper face spans y 9 to 223 while the lower one reaches 247, which leaves the 24-pixel
    // lip. Top and sides coincide with the lower face.
    const float top = BlockInset, bottom = BlockPixels - BlockInset - ShadowLip;
    const float halfW = BlockPixels / 2.0f - BlockInset, halfH = (bottom - top) / 2;
    const P centre{128, (top + bottom) / 2};
    auto face = [=](P p) { return Sdf::RoundBox(p, centre, {halfW, halfH}, BlockCorner); };
    c.Fill(face, VerticalShade(0.97f, 0.9f, top, bottom));
    // The rim lies 0.5 to 5.5 pixels inside the face's edge; the intersection drops it below y =
    // 100.
    c.Fill([=](P p) { return Sdf::Intersect(Sdf::Outline(face(p) + 3, 2.5f), p.y - 100); }, Color{1, 1, 1, 0.8f});
    return c.ToBitmap();
}

Bitmap BlockRing() {
    ArtCanvas c(BlockPixels, BlockPixels);
    // The halo goes down first so the solid ring covers its middle. The centre is 6 pixels above
    // the block's, so the inside of the band reaches 96 - 4 - 6 = 86 pixels below the block's
    // centre, or 0.84 units. ArtNames::BlockRingInside holds that figure and must follow changes
    // here.
    c.Glow([](P p) { return Sdf::Outline(Sdf::Circle(p, {128, 122}, 96), 4); }, 10, Color{1, 1, 1, 0.35f});
    c.Fill([](P p) { return Sdf::Outline(Sdf::Circle(p, {128, 122}, 96), 4); }, Color::White());
    return c.ToBitmap();
}

// The marks of a chain being dragged: a lightened face inside a white rim with a dark edge, so
// the rim reads on light and dark faces alike; the block that takes the merge has a rim twice
// as broad and a second, inner rim.
Bitmap ChainMark(bool target) {
    ArtCanvas c(BlockPixels, BlockPixels);
    const float half = BlockPixels / 2.0f - BlockInset;
    auto edge = [=](P p) { return Sdf::RoundBox(p, {128, 128}, {half, half}, BlockCorner); };
    // Half the rim's width: the white band runs from the face's edge inwards for 14 pixels, or 26
    // on the target.
    const float rim = target ? 13 : 7;
    c.Fill(edge, Color{1, 1, 1, target ? 0.3f : 0.22f});
    // Covers 1 pixel inside to 7 outside the edge. The white rim is painted afterwards and hides
    // the overlap.
    c.Fill([=](P p) { return Sdf::Outline(edge(p) - 3, 4); }, Color{0, 0, 0, 0.45f});
    c.Fill([=](P p) { return Sdf::Outline(edge(p) + rim, rim); }, Color::White());
    c.Fill([=](P p) { return Sdf::Outline(edge(p) + 2 * rim + 2, 2); }, Color{0, 0, 0, 0.35f});
    // This inner rim lies 32 to 40 pixels inside the edge, beyond the dark line at 26 to 30.
    if (target) c.Fill([=](P p) { return Sdf::Outline(edge(p) + 2 * rim + 10, 4); }, Color::White());
    return c.ToBitmap();
}

// A gold coin with a raised rim and an embossed star.
Bitmap CoinImage(int size) {
    const Color rim = Color::Hex(0xD68A0C);
    // Transparent pixels carry the rim's gold, so filtering does not pull the coin's edge towards
    // white.
    ArtCanvas c(size, size, rim);
    // Measurements are written for a 128-pixel coin and scaled by s; at size 64 the radius of 62
    // becomes 31.
    const float s = size / 128.0f;
    const P mid{64 * s, 64 * s};
    auto scaled = [s](P p) { return p * (1 / s); };
    c.Fill([=](P p) { return Sdf::Circle(p, mid, 62 * s); }, [=](P p) {
        const float t = scaled(p).y / 128;
        return Color::Lerp(Color::Hex(0xF2A81B), rim, t);
    });
    c.Fill([=](P p) { return Sdf::Circle(p, mid, 50 * s); }, [=](P p) {
        const float t = scaled(p).y / 128;
        return Color::Lerp(Color::Hex(0xFFE067), Color::Hex(0xF7B526), t);
    });
    c.Fill([=](P p) { return Sdf::Outline(Sdf::Circle(p, mid, 43 * s), 2.2f * s); }, Color::Hex(0xE59C16, 0.7f));
    // The darker star, shifted right and down, must come before the light one, which leaves only a
    // sliver of it showing as a shadow.
    c.Fill([=](P p) { return Sdf::Star(p, mid + P{1.5f * s, 3 * s}, 27 * s, 12 * s) - 2 * s; }, Color::Hex(0xD98E10, 0.8f));
    c.Fill([=](P p) { return Sdf::Star(p, mid, 27 * s, 12 * s) - 2 * s; }, Color::Hex(0xFFF1B8));
    c.Fill([=](P p) { return Sdf::Arc(p, mid, 56 * s, 105, 60, 3 * s); }, Color{1, 1, 1, 0.55f});
    return c.ToBitmap();
}

Bitmap RoundRect(int w, int h, float corner) {
    ArtCanvas c(w, h);
    // The one-pixel margin leaves room for the anti-aliased edge. Slice borders must be at least
    // corner + 1: 48 for a corner of 40, 36 for one of 30.
    c.Fill([=](P p) { return Sdf::RoundBox(p, {w / 2.0f, h / 2.0f}, {w / 2.0f - 1, h / 2.0f - 1}, corner); }, Color::White());
    return c.ToBitmap();
}

Bitmap BoardBorder() {
    ArtCanvas c(128, 128);
    // The band reaches 6 pixels to each side of its line, so 57 + 6 = 63 stays inside the canvas.
    c.Fill([](P p) { return Sdf::Outline(Sdf::RoundBox(p, {64, 64}, {57, 57}, 36), 6); }, Color::White());
    return c.ToBitmap();
}

// A button whose lower edge is a shade darker, so a tinted button has a pressable lip.
Bitmap ButtonImage() {
    ArtCanvas c(128, 128);
    c.Fill([](P p) { return Sdf::RoundBox(p, {64, 64}, {63, 63}, 58); }, Color{0.78f, 0.78f, 0.78f, 1});
    // The lighter face ends at y = 119 and the grey below it at 127, which leaves a lip of 8
    // pixels.
    c.Fill([](P p) { return Sdf::RoundBox(p, {64, 60}, {63, 59}, 56); }, VerticalShade(1.0f, 0.95f, 0, 120));
    return c.ToBitmap();
}

Bitmap Shade() {
    ArtCanvas c(128, 128, Color::Black());
    // Glow also paints the inside at full strength, so with the Fill after it the centre builds up
    // to an alpha of about 0.70, while the halo starts at 0.45 and fades out over 24 pixels.
    c.Glow([](P p) { return Sdf::RoundBox(p, {64, 66}, {40, 40}, 24); }, 24, Color{0, 0, 0, 0.45f});
    c.Fill([](P p) { return Sdf::RoundBox(p, {64, 66}, {40, 40}, 24); }, Color{0, 0, 0, 0.45f});
    return c.ToBitmap();
}

Bitmap Pill(int w, int h, float top, float bottom) {
    ArtCanvas c(w, h);
    c.Fill([=](P p) { return Sdf::RoundBox(p, {w / 2.0f, h / 2.0f}, {w / 2.0f - 1, h / 2.0f - 1}, h / 2.0f - 1); },
           VerticalShade(top, bottom, 0, static_cast<float>(h)));
    return c.ToBitmap();
}

Bitmap Ring(float halfWidth) {
    ArtCanvas c(256, 256);
    // The outer edge stays at radius 126 whatever the width; a half width of 16 puts the inner
    // edge at 94.
    c.Fill([=](P p) { return Sdf::Outline(Sdf::Circle(p, {128, 128}, 126 - halfWidth), halfWidth); }, Color::White());
    return c.ToBitmap();
}

Bitmap Disc() {
    ArtCanvas c(128, 128);
    c.Fill([](P p) { return Sdf::Circle(p, {64, 64}, 63); }, Color::White());
    return c.ToBitmap();
}

Bitmap Solid(int w, int h) {
    Bitmap img(w, h);
    std::fill(img.rgba.begin(), img.rgba.end(), uint8_t{255});
    return img;
}

void RegisterDigitPlaceholders() {
    for (char ch : ArtNames::DigitChars) {
        const std::string name = ArtNames::Digit(ch);
        if (Sprites::Get(name)) continue;   // a backend's glyph is already there
        Register(name.c_str(), Solid(ArtNames::DigitPixelWidth, ArtNames::DigitPixelHeight), ArtNames::DigitPixelsPerUnit);
    }
}

}  // namespace

void ProceduralArt::RegisterAll() {
    static bool done = false;
    if (done) return;
    // Set before the drawing starts, so later calls return at once and nothing is registered
    // twice.
    done = true;

    Register(ArtNames::BlockBelow, BlockBelow(), BlockPixelsPerUnit);
    Register(ArtNames::BlockAboveOutline, BlockAboveOutline(), BlockPixelsPerUnit);
    Register(ArtNames::BlockAboveShadow, BlockAboveShadow(), BlockPixelsPerUnit);
    Register(ArtNames::BlockRing, BlockRing(), BlockPixelsPerUnit);
    Register(ArtNames::BlockChained, ChainMark(false), BlockPixelsPerUnit);
    Register(ArtNames::BlockTarget, ChainMark(true), BlockPixelsPerUnit);

    Register(ArtNames::Coin, CoinImage(64), 100);
    Register(ArtNames::CoinUI, CoinImage(128), 100);

    Register(ArtNames::BoardMask, RoundRect(128, 128, 40), 100, Even(48));
    Register(ArtNames::BoardBorder, BoardBorder(), 100, Even(48));

    for (const char* icon : {ArtNames::IconDouble, ArtNames::IconDestroy, ArtNames::IconUndo, ArtNames::IconPause,
                             ArtNames::IconShop, ArtNames::IconSoundOn, ArtNames::IconSoundOff, ArtNames::IconCrown,
                             ArtNames::IconTheme, ArtNames::IconClose, ArtNames::IconPlay, ArtNames::IconRestart,
                             ArtNames::IconVideo, ArtNames::IconStar, ArtNames::IconStats})
        Register(icon, IconArt::Draw(icon), 100);

    Register(ArtNames::Panel, RoundRect(128, 128, 40), 100, Even(48));
    Register(ArtNames::Button, ButtonImage(), 100, Even(60));
    Register(ArtNames::Circle, Disc(), 100);
    Register(ArtNames::White, Solid(8, 8), 100);
    Register(ArtNames::Shade, Shade(), 100, Even(56));

    // The track is darker at the top and the fill lighter there, so one looks sunken and the other
    // raised. The 24-pixel borders hold the round ends, radius 23 plus the margin.
    Register(ArtNames::LvBarBg, Pill(256, 48, 0.88f, 1.0f), 100, {24, 0, 24, 0});
    Register(ArtNames::LvBarFill, Pill(256, 48, 1.0f, 0.9f), 100, {24, 0, 24, 0});
    Register(ArtNames::LvBox, RoundRect(128, 128, 30), 100, Even(36));

    // Both names get identical pixels, so a fainter track has to come from the tint it is drawn
    // with.
    Register(ArtNames::ContinueRing, Ring(16), 100);
    Register(ArtNames::ContinueRingBg, Ring(16), 100);

    RegisterDigitPlaceholders();
}

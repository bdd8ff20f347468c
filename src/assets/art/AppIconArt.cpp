/*
 * Draws the app icon at a requested size and shape by software: a background plate with four
 * number blocks on it, composed from the game's own sprites and theme colours. Draw picks a
 * whole-number enlargement, paints back to front on a larger Canvas, then averages it down to the
 * final bitmap. Canvas keeps premultiplied floats throughout, so that blending and averaging stay
 * plain sums; only Reduce converts to straight-alpha bytes. Block positions are world units with y
 * up, pixels have y down, and DrawSprite converts between them.
 */
#include "assets/art/AppIconArt.h"
#include "board/BoardConst.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "assets/art/ArtNames.h"
#include "assets/art/Sdf.h"
#include "theme/ThemeTable.h"
#include "view/BlockCtrl.h"
#include "view/NumberCtrl.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float BlockScale = BoardConst::BlockScale;
constexpr float CellPitch = BoardConst::BlockWidth;
// How many world units the icon spans edge to edge, per shape. The four blocks span about
// 5.1 units; a maskable icon keeps their corners inside its safe circle.
constexpr float RoundedSpan = 6.0f, FullBleedSpan = 6.4f, MaskableSpan = 8.6f;
constexpr float RoundedCorner = 0.2f;   // of the icon's size
// Fine enough that the sprites are sampled near their own resolution, then averaged down.
constexpr float MinCanvasPixelsPerUnit = 150;

struct Cell {
    int number;
    float x, y;   // block centre, world units from the icon's centre (y up)
};

// Premultiplied float RGBA with y down; world units map around its centre.
class Canvas {
public:
    // The buffer starts at all zeros, which is fully transparent, so whatever no shape covers,
    // such as the corners outside a rounded plate, stays clear.
    Canvas(int size, float pixelsPerUnit) : size(size), ppu(pixelsPerUnit), px(static_cast<size_t>(size) * size * 4, 0.0f) {}

    // Paints the sprite's picture, tinted, over the world rectangle centred at (cx, cy).
    void DrawSprite(const Sprite& sprite, float cx, float cy, float scale, Color tint) {
        if (!sprite.image || sprite.image->width == 0) return;
        const Bitmap& img = *sprite.image;
        const Vector2 world = sprite.WorldSize();
        const float w = world.x * scale * ppu, h = world.y * scale * ppu;
        const float left = size / 2.0f + cx * ppu - w * sprite.pivot.x;
        // The pivot is measured from the bottom while rows run downward, hence the subtraction of
        // cy and the use of 1 - pivot.y.
        const float top = size / 2.0f - cy * ppu - h * (1 - sprite.pivot.y);
        // The range is rounded outward to include partly covered pixels, then clamped to the
        // canvas, because Over writes without a bounds check.
        const int x0 = std::max(0, static_cast<int>(std::floor(left))), x1 = std::min(size, static_cast<int>(std::ceil(left + w)));
        const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(size, static_cast<int>(std::ceil(top + h)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Both half pixels matter: the first takes the centre of the canvas pixel, the
                // second shifts to Sample's coordinates, where a whole number is the centre of a
                // source pixel.
                const float u = (x + 0.5f - left) / w * img.width - 0.5f;
                const float v = (y + 0.5f - top) / h * img.height - 0.5f;
                float s[4];
                Sample(img, u, v, s);
                Over(x, y, {s[0] * tint.r, s[1] * tint.g, s[2] * tint.b, s[3] * tint.a});
            }
        }
    }

    // Fills a signed-distance shape given in canvas pixels.
    template <class Shape> void Fill(Shape shape, Color c) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The distance is negative inside the shape, so an edge through the pixel's centre
                // gives 0.5 cover, and half a pixel further in or out gives 1 or 0. That is the
                // antialiasing.
                const float cover = std::clamp(0.5f - shape(Sdf::P{x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                if (cover > 0) Over(x, y, {c.r * c.a * cover, c.g * c.a * cover, c.b * c.a * cover, c.a * cover});
            }
    }

    // Averages blocks of `factor` x `factor` pixels into a straight-alpha picture.
    Bitmap Reduce(int factor) const {
        const int out = size / factor;
        Bitmap img(out, out);
        const float n = static_cast<float>(factor * factor);
        for (int y = 0; y < out; ++y) {
            for (int x = 0; x < out; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        for (int k = 0; k < 4; ++k) sum[k] += At(x * factor + dx, y * factor + dy)[k];
                const float a = sum[3] / n;
                uint8_t* dst = img.Pixel(x, y);
                // Dividing by the mean alpha undoes the premultiplication. With a factor of 2, two
                // opaque white and two clear pixels sum to 2 per channel: alpha is 0.5, and 2 / 4
                // / 0.5 gives full white rather than grey. Nearly clear pixels become white
                // instead of dividing by almost zero.
                for (int k = 0; k < 3; ++k) dst[k] = a > 1e-4f ? ToByte(sum[k] / n / a) : 255;
                dst[3] = ToByte(a);
            }
        }
        return img;
    }

    const int size;
    const float ppu;

private:
    const float* At(int x, int y) const { return &px[(static_cast<size_t>(y) * size + x) * 4]; }
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

    // Bilinear, on premultiplied values; outside the picture is transparent.
    static void Sample(const Bitmap& img, float u, float v, float out[4]) {
        const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
        const float fx = u - ix, fy = v - iy;
        for (int k = 0; k < 4; ++k) out[k] = 0;
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                const int sx = ix + i, sy = iy + j;
                // A skipped neighbour still keeps its weight, so a sprite fades out over its
                // border pixels instead of ending in a hard step.
                if (sx < 0 || sy < 0 || sx >= img.width || sy >= img.height) continue;
                const float weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                const uint8_t* p = img.Pixel(sx, sy);
                // Weighting colour by alpha keeps the hidden colour of transparent pixels from
                // bleeding into the edges.
                const float a = p[3] / 255.0f * weight;
                out[0] += p[0] / 255.0f * a;
                out[1] += p[1] / 255.0f * a;
                out[2] += p[2] / 255.0f * a;
                out[3] += a;
            }
        }
    }

    void Over(int x, int y, Color premultiplied) {
        float* d = &px[(static_cast<size_t>(y) * size + x) * 4];
        const float keep = 1 - premultiplied.a;
        d[0] = premultiplied.r + d[0] * keep;
        d[1] = premultiplied.g + d[1] * keep;
        d[2] = premultiplied.b + d[2] * keep;
        d[3] = premultiplied.a + d[3] * keep;
    }

    std::vector<float> px;
};

// The result refers into the theme passed in and must not outlive it.
const BlockColor& PairOf(const Theme& theme, int number) {
    return theme.blockColors[static_cast<size_t>(BlockCtrl::GetColorIndex(number, static_cast<int>(theme.blockColors.size())))];
}

// One block as the board draws it: lower face, upper face in the theme's style, the digits.
void DrawBlock(Canvas& canvas, const Theme& theme, const Cell& cell) {
    const BlockColor& pair = PairOf(theme, cell.number);
    const Sprite* below = Sprites::Get(ArtNames::BlockBelow);
    const Sprite* above = Sprites::Get(theme.blockStyle == BlockStyle::Shadow ? ArtNames::BlockAboveShadow : ArtNames::BlockAboveOutline);
    if (below) canvas.DrawSprite(*below, cell.x, cell.y, BlockScale, pair.blockColorBelow);
    if (above) canvas.DrawSprite(*above, cell.x, cell.y, BlockScale, pair.blockColorAbove);

    const std::string text = std::to_string(cell.number);
    const float d = NumberCtrl::DigitSize(text.size());
    const float count = static_cast<float>(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const Sprite* digit = Sprites::Get(ArtNames::Digit(text[i]));
        // Each digit's place comes from its index, so a missing sprite leaves a gap and the others
        // stay put.
        if (!digit) continue;
        // Centres the row of digits on the block: for 16 the two centres fall at -d/2 and +d/2.
        const float x = d * static_cast<float>(i) + d * 0.5f - d * count * 0.5f;
        canvas.DrawSprite(*digit, cell.x + x * BlockScale, cell.y, d * BlockScale, theme.numberColor);
    }
}

// A larger span means smaller blocks: at 512 pixels one world unit takes 80 pixels with FullBleed
// but about 60 with Maskable.
float SpanOf(AppIconShape shape) {
    switch (shape) {
    case AppIconShape::Rounded: return RoundedSpan;
    case AppIconShape::FullBleed: return FullBleedSpan;
    case AppIconShape::Maskable: return MaskableSpan;
    }
    return RoundedSpan;
}

}  // namespace

Bitmap AppIconArt::Draw(int size, AppIconShape shape) {
    if (size < 1) return {};
    const Theme theme = ThemeTable::Build().front();
    const float span = SpanOf(shape);
    // For a rounded icon of 256 pixels, 150 * 6 / 256 is about 3.5, so the factor is 4 and the
    // canvas 1024 pixels wide. At 1024 the factor is 1 and nothing is averaged.
    const int factor = std::max(1, static_cast<int>(std::ceil(MinCanvasPixelsPerUnit * span / size)));
    Canvas canvas(size * factor, static_cast<float>(size * factor) / span);

    const float whole = static_cast<float>(canvas.size);
    const float mid = whole / 2;
    if (shape == AppIconShape::Rounded) {
        const float corner = RoundedCorner * whole;
        // A rim in the board's border colour keeps the plate distinct on a light desktop.
        canvas.Fill([=](Sdf::P p) { return Sdf::RoundBox(p, {mid, mid}, {mid - 1, mid - 1}, corner); }, theme.borderColor);
        const float rim = 0.12f * canvas.ppu;
        // Taking the rim off the corner radius as well keeps both arcs concentric, so the border
        // is equally wide around the corners.
        canvas.Fill([=](Sdf::P p) { return Sdf::RoundBox(p, {mid, mid}, {mid - 1 - rim, mid - 1 - rim}, corner - rim); }, theme.maskColor);
    } else {
        // A constant distance of -1 counts as inside everywhere, which fills the whole square.
        canvas.Fill([](Sdf::P) { return -1.0f; }, theme.maskColor);
    }

    const float h = CellPitch / 2;
    for (const Cell& cell : {Cell{2, -h, h}, Cell{4, h, h}, Cell{8, -h, -h}, Cell{16, h, -h}}) DrawBlock(canvas, theme, cell);
    return canvas.Reduce(factor);
}

/*
 * Draws the square app icon at any requested size from the game's own art: a board plate carrying
 * four coloured, numbered blocks. Draw first makes sure the block and digit sprites exist, then
 * Board renders the background and Plate takes it over as its starting pixels. Each sprite is then
 * stamped on top in paint order, so later stamps cover earlier ones. The blending runs in
 * premultiplied floats and returns to straight 8-bit colour only at the end, which avoids rounding
 * at every layer.
 */
#include "platform/sdl/AppIcon.h"
#include "engine/render/Sprite.h"
#include "platform/sdl/SdlFonts.h"
#include "assets/art/ArtCanvas.h"
#include "assets/art/ArtNames.h"
#include "assets/art/ProceduralArt.h"
#include "theme/ThemeTable.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// Premultiplied float RGBA, composited with "over"; the block and digit sprites are resampled
// onto it with a box filter, so every icon size is drawn from full-resolution art.
class Plate {
public:
    explicit Plate(int size) : size(size), px(static_cast<std::size_t>(size) * size * 4, 0.0f) {}

    // Replaces the whole plate instead of blending. The loop is bounded by the plate's own buffer,
    // so base must have at least as many pixels as the plate.
    void Put(const Bitmap& base) {
        for (std::size_t i = 0; i < px.size(); i += 4) {
            const float a = base.rgba[i + 3] / 255.0f;
            for (int k = 0; k < 3; ++k) px[i + k] = base.rgba[i + k] / 255.0f * a;
            px[i + 3] = a;
        }
    }

    // Draws `src` tinted into the square-pixel box (x, y, w, h), top-left origin.
    void Stamp(const Bitmap& src, float x, float y, float w, float h, Color tint) {
        // Takes in every plate pixel the box touches, even partly, and clips to the plate: x =
        // 10.4 with w = 5 covers columns 10 to 15.
        const int x0 = std::max(0, static_cast<int>(std::floor(x))), x1 = std::min(size, static_cast<int>(std::ceil(x + w)));
        const int y0 = std::max(0, static_cast<int>(std::floor(y))), y1 = std::min(size, static_cast<int>(std::ceil(y + h)));
        const float sx = src.width / w, sy = src.height / h;
        // Keeps samples less than one source pixel apart, so shrinking skips no detail: 256 source
        // pixels into a box of 100 give a ratio of 2.56 and n = 4, a step of 0.64.
        const int n = std::max(2, static_cast<int>(std::ceil(std::max(sx, sy))) + 1);   // samples per axis
        for (int ty = y0; ty < y1; ++ty)
            for (int tx = x0; tx < x1; ++tx) {
                float acc[4] = {0, 0, 0, 0};
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) {
                        const float u = (tx + (i + 0.5f) / n - x) * sx, v = (ty + (j + 0.5f) / n - y) * sy;
                        // Skipped samples still count in the n * n divisor below, so a pixel half
                        // covered by the box gets about half the alpha and fractional edges come
                        // out smooth.
                        if (u < 0 || v < 0 || u >= src.width || v >= src.height) continue;
                        const uint8_t* s = src.Pixel(static_cast<int>(u), static_cast<int>(v));
                        const float a = s[3] / 255.0f;
                        // Weighting by alpha keeps the colour stored in transparent source pixels
                        // from bleeding into the edges.
                        acc[0] += s[0] / 255.0f * a;
                        acc[1] += s[1] / 255.0f * a;
                        acc[2] += s[2] / 255.0f * a;
                        acc[3] += a;
                    }
                const float inv = 1.0f / (n * n);
                const float a = acc[3] * inv * tint.a;
                if (a <= 0) continue;
                float* d = &px[(static_cast<std::size_t>(ty) * size + tx) * 4];
                // The tint's alpha scales colour and coverage alike, which keeps the result
                // premultiplied.
                d[0] = acc[0] * inv * tint.r * tint.a + d[0] * (1 - a);
                d[1] = acc[1] * inv * tint.g * tint.a + d[1] * (1 - a);
                d[2] = acc[2] * inv * tint.b * tint.a + d[2] * (1 - a);
                d[3] = a + d[3] * (1 - a);
            }
    }

    Bitmap ToBitmap() const {
        Bitmap out(size, size);
        for (std::size_t i = 0; i < px.size(); i += 4) {
            const float a = px[i + 3];
            // Divides the alpha back out; nearly transparent pixels become white instead of
            // dividing by something close to zero. Adding 0.5 rounds to the nearest byte.
            for (int k = 0; k < 3; ++k)
                out.rgba[i + k] = a > 1e-4f ? static_cast<uint8_t>(std::clamp(px[i + k] / a, 0.0f, 1.0f) * 255 + 0.5f) : 255;
            out.rgba[i + 3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
        }
        return out;
    }

private:
    int size;
    std::vector<float> px;
};

// Gives a borrowed pointer that the sprite's image owns, or null when the sprite is unknown, has
// no image or has zero width.
const Bitmap* Art(const std::string& name) {
    const Sprite* s = Sprites::Get(name);
    return s && s->image && s->image->width > 0 ? s->image.get() : nullptr;
}

// The board plate: the default theme's mask colour inside its border colour, with the board
// art's proportions (corner about a third of a block).
Bitmap Board(int size, const Theme& t) {
    ArtCanvas c(size, size, t.maskColor);
    // Shapes are laid out on a 512-unit grid and scaled: at size 128, s is 0.25 and 236 becomes
    // 59. Paint order matters, since the smaller mask-coloured box must cover the border box to
    // leave only its rim showing.
    const float s = size / 512.0f, mid = size / 2.0f;
    c.Glow([=](Sdf::P p) { return Sdf::RoundBox(p, {mid, mid + 6 * s}, {232 * s, 232 * s}, 96 * s); }, 14 * s,
           Color{0, 0, 0, 0.25f});
    c.Fill([=](Sdf::P p) { return Sdf::RoundBox(p, {mid, mid}, {236 * s, 236 * s}, 100 * s); }, t.borderColor);
    c.Fill([=](Sdf::P p) { return Sdf::RoundBox(p, {mid, mid}, {220 * s, 220 * s}, 86 * s); }, t.maskColor);
    return c.ToBitmap();
}

}  // namespace

Bitmap AppIcon::Draw(int size, SdlFonts& fonts) {
    ProceduralArt::RegisterAll();
    // The digit 2 stands for the whole set: if it is missing or still at version 0, the digit
    // sprites are made before any lookup below.
    const Sprite* two = Sprites::Get(ArtNames::Digit('2'));
    if (!two || two->version == 0) fonts.MakeDigitSprites();

    const Theme theme = ThemeTable::Build().front();
    Plate plate(size);
    plate.Put(Board(size, theme));

    const Bitmap* below = Art(ArtNames::BlockBelow);
    const Bitmap* above = Art(theme.blockStyle == BlockStyle::Shadow ? ArtNames::BlockAboveShadow : ArtNames::BlockAboveOutline);
    // Without the block art the icon is the bare plate.
    if (!below || !above) return plate.ToBitmap();

    // Four blocks, a doubling from 2 to 16, each in its number's colour pair.
    struct Cell { const char* digits; int colour; };
    // The second value indexes the theme's blockColors, so the theme needs at least four entries.
    constexpr std::array<Cell, 4> cells{{{"2", 0}, {"4", 1}, {"8", 2}, {"16", 3}}};
    // Centres the two-by-two grid: at 512 the origin is 256 - 200 - 7 = 49, so the blocks span 49
    // to 249 and 263 to 463, leaving 49 on both sides.
    const float s = size / 512.0f, block = 200 * s, gap = 14 * s, origin = size / 2.0f - block - gap / 2;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const float x = origin + (i % 2) * (block + gap), y = origin + (i / 2) * (block + gap);
        const BlockColor& c = theme.blockColors[static_cast<std::size_t>(cells[i].colour)];
        plate.Stamp(*below, x, y, block, block, c.blockColorBelow);
        plate.Stamp(*above, x, y, block, block, c.blockColorAbove);
        // Digits a little larger than on the board, so they still read at 64 px.
        const std::string digits = cells[i].digits;
        const float h = block * 0.5f, w = h * ArtNames::DigitPixelWidth / ArtNames::DigitPixelHeight;
        // Two digits are set closer than their full width: "16" takes 0.72 w + w = 1.72 w in
        // total, and that total is what gets centred in the block.
        const float pitch = w * (digits.size() > 1 ? 0.72f : 1.0f);
        const float total = pitch * (digits.size() - 1) + w;
        for (std::size_t k = 0; k < digits.size(); ++k)
            if (const Bitmap* glyph = Art(ArtNames::Digit(digits[k])))
                plate.Stamp(*glyph, x + (block - total) / 2 + k * pitch, y + (block - h) / 2 - block * 0.02f, w, h,
                            theme.numberColor);
    }
    return plate.ToBitmap();
}

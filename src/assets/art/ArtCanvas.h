// A float RGBA canvas for the procedural art: paints signed-distance shapes with one pixel of
// anti-aliased coverage, composites them, and hands the result over as an Bitmap.
#pragma once
#include "assets/art/Sdf.h"
#include "engine/Math.h"
#include "engine/render/Bitmap.h"
#include <algorithm>
#include <vector>

class ArtCanvas {
public:
    // `bleed` is the colour that fully transparent pixels carry, so filtering at shape edges
    // blends towards the shape's own colour instead of black.
    ArtCanvas(int w, int h, Color bleed = Color::White())
        : width(w), height(h), bleedColor(bleed), px(static_cast<size_t>(w) * h * 4, 0.0f) {}

    const int width, height;

    // Paints the shape with a colour that may vary across it: colour(Sdf::P) -> Color.
    template <class Shape, class Shade> void Fill(Shape shape, Shade colour) {
        ForEach([&](Sdf::P p, float* dst) {
            const float cover = Coverage(shape(p));
            if (cover <= 0) return;
            Over(dst, colour(p), cover);
        });
    }
    template <class Shape> void Fill(Shape shape, Color c) {
        Fill(shape, [c](Sdf::P) { return c; });
    }
    // Makes the shape transparent again (holes, notches).
    template <class Shape> void Erase(Shape shape) {
        ForEach([&](Sdf::P p, float* dst) {
            const float keep = 1 - Coverage(shape(p));
            for (int k = 0; k < 4; ++k) dst[k] *= keep;
        });
    }
    // A soft halo that fades from the shape's edge out to `radius` pixels (shadows, glows).
    template <class Shape> void Glow(Shape shape, float radius, Color c) {
        ForEach([&](Sdf::P p, float* dst) {
            const float t = std::clamp(shape(p) / radius, 0.0f, 1.0f);
            const float a = (1 - t) * (1 - t);
            if (a > 0) Over(dst, c, a);
        });
    }

    Bitmap ToBitmap() const {
        Bitmap img(width, height);
        for (size_t i = 0; i < px.size(); i += 4) {
            const float a = px[i + 3];
            const Color c = a > 1e-4f ? Color{px[i] / a, px[i + 1] / a, px[i + 2] / a, a} : bleedColor.WithAlpha(0);
            img.rgba[i] = ToByte(c.r);
            img.rgba[i + 1] = ToByte(c.g);
            img.rgba[i + 2] = ToByte(c.b);
            img.rgba[i + 3] = ToByte(c.a);
        }
        return img;
    }

private:
    static float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
    // Premultiplied "over".
    static void Over(float* dst, Color c, float cover) {
        const float a = c.a * cover;
        dst[0] = c.r * a + dst[0] * (1 - a);
        dst[1] = c.g * a + dst[1] * (1 - a);
        dst[2] = c.b * a + dst[2] * (1 - a);
        dst[3] = a + dst[3] * (1 - a);
    }
    template <class F> void ForEach(F f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                f(Sdf::P{x + 0.5f, y + 0.5f}, &px[(static_cast<size_t>(y) * width + x) * 4]);
    }

    Color bleedColor;
    std::vector<float> px;   // premultiplied RGBA
};

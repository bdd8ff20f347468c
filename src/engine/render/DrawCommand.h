// One entry of the frame's draw list, fully resolved to screen pixels (origin top-left, y down),
// so a backend only has to turn it into triangles.
#pragma once
#include "engine/Math.h"
#include <algorithm>
#include <string>

struct Sprite;

struct DrawCommand {
    struct ScreenRect {
        float x = 0, y = 0, width = 0, height = 0;   // top-left corner and size, pixels
    };
    enum class Kind { Clear, Sprite, Sliced, Filled, Line, Text };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class Align { Left, Center, Right };

    Kind kind = Kind::Sprite;
    const Sprite* sprite = nullptr;   // nullptr draws a plain coloured quad
    // The picture's corners on screen: its top-left, top-right, bottom-right, bottom-left.
    // Rotation and scale are applied, so the quad need not be axis-aligned.
    Vector2 corners[4];
    Color color = Color::White();     // final tint, alpha included (Clear: the background)
    bool clipped = false;
    ScreenRect clip;                  // used when `clipped`

    // Sliced: where the borders fall, as fractions of the quad's width (left, right) and
    // height (bottom, top); the sprite's borders give the matching texture fractions.
    float sliceLeft = 0, sliceBottom = 0, sliceRight = 0, sliceTop = 0;

    // Filled: horizontal fills grow from the left, vertical from the bottom, radial ones from
    // the top, clockwise unless said otherwise.
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;

    // Line: one straight segment with its end widths (pixels) and end colours.
    Vector2 from, to;
    float fromWidth = 1, toWidth = 1;
    Color fromColor = Color::White(), toColor = Color::White();

    // Text: laid out inside the quad (corners), wrapped at its width (unless `singleLine`),
    // centred vertically; the whole text shrinks by one factor when it does not fit.
    const std::string* text = nullptr;   // points into the Text component; valid for this frame
    float fontPixels = 0;
    bool bold = false;
    bool singleLine = false;
    Align align = Align::Center;

    // The screen pixels the command may touch, widened by `margin` (rounding, filtering): its
    // quad's corners, or a line's ends and half its wider end, plus a pixel. The clip is not
    // applied.
    struct Extent {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        void Include(Vector2 p, float pad) {
            x0 = std::min(x0, p.x - pad);
            y0 = std::min(y0, p.y - pad);
            x1 = std::max(x1, p.x + pad);
            y1 = std::max(y1, p.y + pad);
        }
    };
    Extent Reach(float margin) const {
        Extent e;
        if (kind == Kind::Line) {
            const float pad = std::max(fromWidth, toWidth) / 2 + 1 + margin;
            e.Include(from, pad);
            e.Include(to, pad);
        } else {
            for (const Vector2& p : corners) e.Include(p, margin);
        }
        return e;
    }
};

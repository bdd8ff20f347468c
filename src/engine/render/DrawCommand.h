// One entry of the frame's draw list, fully resolved to screen pixels (origin top-left, y down),
// so a backend only has to turn it into triangles.
#pragma once
#include "engine/Math.h"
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
};

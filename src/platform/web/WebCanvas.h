// Draws the engine's scene on the page's canvas, with WebGL where the browser has it, else
// with a 2D context. Each frame the draw list is packed into one float buffer that the page's
// drawing code (js/canvas.js) walks in a single call; sprite pictures and texts cross over
// once, when they first appear or change (and the pictures again after a lost GL context).
#pragma once
#include "engine/render/RenderList.h"
#include "engine/render/ShownFrame.h"
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Engine;
struct Sprite;

class WebCanvas {
public:
    // Floats per packed command; js/canvas.js reads the same layout.
    static constexpr int Stride = 44;

    // Draws the engine's frame, unless its list is the one last drawn and no redraw was asked
    // for; true when it drew.
    bool Render(const Engine& engine);
    // The next Render draws whatever the list holds (the canvas was resized or its font came).
    void RequestRedraw() { shown.Forget(); }
    // Replaces the digit sprites' placeholders with glyphs of the game's font, drawn by the
    // canvas; again whenever the font arrives late.
    static void MakeDigitSprites();
    int LastCommandCount() const { return static_cast<int>(packed.size() / Stride); }

private:
    struct Uploaded {
        int id;
        uint32_t version;
    };
    int SpriteId(const Sprite* sprite);
    int TextId(const std::string& text);
    void Pack(const DrawCommand& c);

    RenderList list;
    ShownFrame shown;
    std::vector<float> packed;
    std::unordered_map<const Sprite*, Uploaded> sprites;
    std::unordered_map<std::string, int> texts;
    int nextSpriteId = 0;
    unsigned seenLosses = 0;
};

// A picture asset with its size in world units, shared by renderers and UI images.
// Sprites are made once at start-up (procedural art) and live in the Sprites registry.
#pragma once
#include "engine/Math.h"
#include "engine/render/Bitmap.h"
#include <map>
#include <memory>
#include <string>

struct Sprite {
    std::string name;
    std::shared_ptr<const Bitmap> image;   // may be empty in headless tests
    int pixelWidth = 1, pixelHeight = 1;
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    // Nine-slice borders in pixels (left, bottom, right, top); all 0 = not sliced.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    uint32_t version = 0;                 // bumped when the image is replaced
    Vector2 WorldSize() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
    bool IsSliced() const { return borderLeft + borderBottom + borderRight + borderTop > 0; }
};

class Sprites {
public:
    // Adds or replaces the sprite of that name; the pointer stays valid for the program's life.
    static Sprite* Add(Sprite sprite);
    static Sprite* Get(const std::string& name);   // nullptr when absent
    static const std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& All();
};

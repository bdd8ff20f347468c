// Draws a sprite in the world, tinted, on a sorting layer.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

struct Sprite;

enum class SpriteMaskInteraction { None, VisibleInsideMask };

class SpriteRenderer : public Component {
public:
    Sprite* sprite = nullptr;
    Color color = Color::White();
    int sortingLayer = 0;      // drawn in increasing layer, then order
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    // Size in world units when drawn sliced; {0,0} draws the sprite at its own size.
    Vector2 size{0, 0};
};

// Sprites with VisibleInsideMask are clipped to the world rectangle of the active masks.
class SpriteMask : public Component {
public:
    Vector2 size{1, 1};   // world units, centred on the entity (its scale applies)
};

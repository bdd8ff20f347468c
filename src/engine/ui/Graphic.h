// UI graphics: images (tint, fill) and texts. Both can be raycast targets of the hit test.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include <string>

struct Sprite;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;   // radial fills start at the top
    bool preserveAspect = false;
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 40;   // UI units
    bool bold = false;
    Align align = Align::Center;
    // A control's caption keeps to one line: it shrinks to its box's width instead of wrapping.
    bool singleLine = false;
};

// Multiplies the alpha of every graphic below it; can stop the subtree from taking input.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

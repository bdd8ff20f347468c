// Layout of a UI element inside its parent's rectangle: anchors, pivot, size, anchored position.
// The entity's local position stays the truth; the anchored position is derived from it.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector2 Size() const;                 // in the element's own units
    Rect LocalRect() const;               // relative to the pivot
    Vector2 ParentSize() const;
    // Screen-space corners (bottom-left, top-left, top-right, bottom-right) after all transforms.
    void GetWorldCorners(Vector3 out[4]) const;
    bool ContainsScreenPoint(Vector2 screen) const;

private:
    Vector2 AnchorReference() const;
};

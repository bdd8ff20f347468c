/*
 * Works out an element's rectangle from its anchors, pivot and sizeDelta and from the parent's
 * size, which is asked for up the chain on each call. Nothing is cached, so a changed parent shows
 * at once, but the local position has to be set again to keep an anchored position.
 */
#include "engine/ui/RectTransform.h"
#include "engine/Entity.h"

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
const RectTransform* ParentRect(const Entity& e) {
    return e.parent() ? e.parent()->GetComponent<RectTransform>() : nullptr;
}
}

Vector2 RectTransform::ParentSize() const {
    const RectTransform* p = ParentRect(entity());
    // Without a parent rectangle the size is zero, so a root element's Size is its sizeDelta.
    return p ? p->Size() : Vector2{0, 0};
}

// Anchors 0 to 1 in a parent 1080 wide with a sizeDelta of -40 give 1040; with equal anchors
// sizeDelta alone counts.
Vector2 RectTransform::Size() const { return sizeDelta + Mul(anchorMax - anchorMin, ParentSize()); }

Rect RectTransform::LocalRect() const {
    const Vector2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Where anchoredPosition (0, 0) puts the pivot, in the parent's local space.
Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = ParentRect(entity());
    if (!p) return {0, 0};
    const Vector2 ps = p->Size();
    const Vector2 parentMin = Mul(p->pivot, ps) * -1.0f;
    // In a 1080 by 2160 parent with a centred pivot, parentMin is (-540, -1080); both anchors at
    // (0, 1) add (0, 2160), giving the top left corner (-540, 1080).
    return parentMin + Mul(LerpV(anchorMin, anchorMax, pivot), ps);
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = transform().localPosition();
    return Vector2{lp.x, lp.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    const Vector2 local = AnchorReference() + p;
    transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = LocalRect();
    const Affine2D m = transform().LocalToWorld();
    out[0] = m.Apply({r.x, r.y, 0});
    out[1] = m.Apply({r.x, r.y + r.height, 0});
    out[2] = m.Apply({r.x + r.width, r.y + r.height, 0});
    out[3] = m.Apply({r.x + r.width, r.y, 0});
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    // The point is taken into local space, so scale and rotation need no extra handling.
    const Vector3 local = transform().WorldToLocal().Apply({screen.x, screen.y, 0});
    return LocalRect().Contains({local.x, local.y});
}

/*
 * Sorts a component into a drawing role by its runtime type, trying one cast after another until
 * the first match.
 */
#include "engine/render/DrawRole.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

DrawRole DrawRoleOf(const Component& c) {
    // The casts also accept derived classes, so a class derived from another tested one must be
    // tested before its base, or it gets the base's role.
    if (dynamic_cast<const SpriteRenderer*>(&c)) return DrawRole::Sprite;
    if (dynamic_cast<const LineRenderer*>(&c)) return DrawRole::Line;
    if (dynamic_cast<const SpriteMask*>(&c)) return DrawRole::Mask;
    if (dynamic_cast<const Canvas*>(&c)) return DrawRole::Canvas;
    if (dynamic_cast<const CanvasGroup*>(&c)) return DrawRole::CanvasGroup;
    if (dynamic_cast<const Image*>(&c)) return DrawRole::Image;
    if (dynamic_cast<const Text*>(&c)) return DrawRole::Text;
    if (dynamic_cast<const RectTransform*>(&c)) return DrawRole::RectTransform;
    return DrawRole::None;
}

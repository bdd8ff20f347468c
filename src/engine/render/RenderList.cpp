/*
 * Walks the entity tree once per Build, sorts what it found, and writes screen-space draw commands
 * with y growing downward. Collect fills the world, canvas and mask lists, and only when the whole
 * tree has been seen are masks joined, world items emitted and canvases walked again for their
 * graphics. The Add methods rely on state that Build sets first: the camera, the screen height and
 * the joined mask clip. Commands hold pointers to sprites and text strings owned elsewhere, so
 * they are good only while those objects live.
 */
#include "engine/render/RenderList.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>
#include <cmath>

namespace {

// Local rectangle corners in the order of DrawCommand::corners: top-left, top-right,
// bottom-right, bottom-left.
void RectCorners(const Rect& r, Vector3 out[4]) {
    // A Rect starts at its lowest x and y, with y up, so the top edge is y + height.
    out[0] = {r.x, r.y + r.height, 0};
    out[1] = {r.x + r.width, r.y + r.height, 0};
    out[2] = {r.x + r.width, r.y, 0};
    out[3] = {r.x, r.y, 0};
}

// Border fractions of a sliced quad; borders that do not fit shrink together, as on a
// too-small button.
void SetSlices(DrawCommand& cmd, float left, float bottom, float right, float top, float width, float height) {
    // An empty rectangle keeps the command's default slices, which avoids dividing by zero.
    if (width <= 0 || height <= 0) return;
    // Borders of 30 and 30 on a width of 40 give 40 / 60, so each shrinks to 20 and becomes the
    // fraction 0.5: the two ends meet and no middle is left.
    const float hScale = left + right > width ? width / (left + right) : 1.0f;
    const float vScale = bottom + top > height ? height / (bottom + top) : 1.0f;
    cmd.sliceLeft = left * hScale / width;
    cmd.sliceRight = right * hScale / width;
    cmd.sliceBottom = bottom * vScale / height;
    cmd.sliceTop = top * vScale / height;
}

// Fits the sprite's aspect inside the rectangle, centred.
Rect PreserveAspect(Rect r, const Sprite& s) {
    if (s.pixelWidth <= 0 || s.pixelHeight <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = static_cast<float>(s.pixelWidth) / s.pixelHeight;
    // The rectangle is wider than the picture, so height decides. A square sprite in 200 by 100
    // gets w = 100 and moves right by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) / 2;
        r.width = w;
    } else {
        // Here width decides, and the spare height is split above and below.
        const float h = r.width / aspect;
        r.y += (r.height - h) / 2;
        r.height = h;
    }
    return r;
}

DrawCommand::Align ToAlign(Text::Align a) {
    switch (a) {
    case Text::Align::Left: return DrawCommand::Align::Left;
    case Text::Align::Right: return DrawCommand::Align::Right;
    // Center leaves the switch and shares the return below, which also serves as the fallback.
    case Text::Align::Center: break;
    }
    return DrawCommand::Align::Center;
}

DrawCommand::FillMethod ToFill(Image::FillMethod m) {
    switch (m) {
    case Image::FillMethod::Vertical: return DrawCommand::FillMethod::Vertical;
    case Image::FillMethod::Radial360: return DrawCommand::FillMethod::Radial360;
    case Image::FillMethod::Horizontal: break;
    }
    return DrawCommand::FillMethod::Horizontal;
}

// The component of that role on the entity, without a type question.
template <class T> const T* WithRole(const Entity& e, DrawRole role) {
    // The entity's role bits answer the common "not there" case without walking its components. T
    // must be the class that goes with the role, because the cast below is unchecked.
    if (!(e.drawRoles() & DrawRoleBit(role))) return nullptr;
    for (const auto& c : e.Components())
        if (c->drawRole() == role) return static_cast<const T*>(c.get());
    return nullptr;
}

// Roles that Collect acts on. Images, texts and groups are left out because AddGraphics reads them
// later, canvas by canvas.
constexpr uint16_t WorldRoles = DrawRoleBit(DrawRole::Sprite) | DrawRoleBit(DrawRole::Line) |
                                DrawRoleBit(DrawRole::Mask) | DrawRoleBit(DrawRole::Canvas);
constexpr uint16_t GraphicRoles = DrawRoleBit(DrawRole::Image) | DrawRoleBit(DrawRole::Text);

// UI units per sprite pixel: a sprite of 100 pixels per unit maps one pixel to one UI unit.
float UiUnitsPerPixel(const Sprite& s) { return s.pixelsPerUnit > 0 ? 100.0f / s.pixelsPerUnit : 1.0f; }

}  // namespace

void RenderList::Build(const Engine& engine) {
    commands.clear();
    world.clear();
    canvases.clear();
    masks.clear();
    visited = 0;
    screenW = static_cast<float>(engine.screenWidth);
    screenH = static_cast<float>(engine.screenHeight);
    camera = Camera::main();
    // An inactive main camera counts as none: the background turns black and world items are
    // skipped, but canvases still draw.
    if (camera && !camera->entity().activeInHierarchy()) camera = nullptr;

    DrawCommand clear;
    clear.kind = DrawCommand::Kind::Clear;
    clear.color = camera ? camera->backgroundColor : Color::Black();
    // The clear goes in first so that everything after it paints over it.
    commands.push_back(clear);

    for (const auto& root : engine.Roots()) Collect(*root);

    // Masks are joined only after the whole tree is collected, since a mask may sit later in the
    // hierarchy than the sprites it clips, and before AddSprite, which reads haveMask and
    // maskClip.
    haveMask = false;
    if (camera && !masks.empty()) {
        float x0 = masks[0].x, y0 = masks[0].y, x1 = x0 + masks[0].width, y1 = y0 + masks[0].height;
        // All masks become one bounding rectangle. Masks spanning x 0 to 1 and 3 to 4 give 0 to 4,
        // with the gap included.
        for (const Rect& m : masks) {
            x0 = std::min(x0, m.x);
            y0 = std::min(y0, m.y);
            x1 = std::max(x1, m.x + m.width);
            y1 = std::max(y1, m.y + m.height);
        }
        // WorldToScreen flips y, so the world's top edge y1 gives the clip's origin and the bottom
        // edge y0 its far side.
        const Vector2 tl = WorldToScreen({x0, y1, 0}), br = WorldToScreen({x1, y0, 0});
        maskClip = {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
        haveMask = true;
    }

    if (camera) {
        // Every index is unique, so a plain sort is deterministic (and needs no buffer).
        std::sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            return a.index < b.index;
        });
        for (const WorldItem& item : world) {
            // Collect sets exactly one of the two pointers, so an item without a sprite has a
            // line.
            if (item.sprite) AddSprite(*item.sprite);
            else AddLine(*item.line);
        }
    }

    std::sort(canvases.begin(), canvases.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (const CanvasItem& item : canvases) {
        float alpha = 1;
        // Starts at the parent because AddGraphics multiplies in the canvas entity's own group;
        // starting at the canvas would apply that one twice. A group of 0.5 above and one of 0.5
        // on the canvas give 0.25.
        for (const Entity* p = item.canvas->entity().parent(); p; p = p->parent())
            if (const auto* g = WithRole<CanvasGroup>(*p, DrawRole::CanvasGroup)) alpha *= g->alpha;
        AddGraphics(item.canvas->entity(), alpha);
    }
}

void RenderList::Collect(const Entity& e) {
    // Returning here drops the whole subtree, not just this entity.
    if (!e.activeInHierarchy() || e.IsDestroyed()) return;
    // Parents are numbered before their children, so among equal layers and orders the item later
    // in the hierarchy draws on top.
    const std::size_t index = visited++;
    if (e.drawRoles() & WorldRoles) {
        for (const auto& c : e.Components()) {
            switch (c->drawRole()) {
            case DrawRole::Sprite: {
                const auto* s = static_cast<const SpriteRenderer*>(c.get());
                // AddSprite dereferences the sprite without a test, so this check is what it
                // depends on.
                if (s->sprite) world.push_back({s->sortingLayer, s->sortingOrder, index, s, nullptr});
                break;
            }
            case DrawRole::Line: {
                const auto* l = static_cast<const LineRenderer*>(c.get());
                // Fewer than two points make no segment to draw.
                if (l->positions.size() >= 2) world.push_back({l->sortingLayer, l->sortingOrder, index, nullptr, l});
                break;
            }
            case DrawRole::Mask: AddMask(e, *static_cast<const SpriteMask*>(c.get())); break;
            case DrawRole::Canvas: {
                const auto* cv = static_cast<const Canvas*>(c.get());
                canvases.push_back({cv->sortingOrder, index, cv});
                break;
            }
            default: break;
            }
        }
    }
    // Nested canvases are found by this walk too, which is why AddGraphics can pass over them.
    for (std::size_t i = 0; i < e.childCount(); ++i) Collect(*e.GetChild(i));
}

void RenderList::AddMask(const Entity& e, const SpriteMask& m) {
    // Stores the axis-aligned world box around the transformed mask, so a rotated mask grows: a
    // unit square turned by 45 degrees gives a box about 1.41 on each side.
    const Affine2D t = e.transform().LocalToWorld();
    Vector3 corners[4];
    RectCorners({-m.size.x / 2, -m.size.y / 2, m.size.x, m.size.y}, corners);
    // The limits start inverted and far out, so the first corner replaces them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& corner : corners) {
        const Vector3 w = t.Apply(corner);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    masks.push_back({x0, y0, x1 - x0, y1 - y0});
}

// Needs a camera. Build calls it, directly or through the Add methods, only after checking for
// one.
Vector2 RenderList::WorldToScreen(Vector3 w) const {
    const Vector3 s = camera->WorldToScreenPoint(w);
    return {s.x, screenH - s.y};
}

// UI coordinates are already in pixels and only need flipping: on a screen 720 high, y = 700
// becomes 20.
Vector2 RenderList::UiToScreen(Vector3 ui, float screenHeight) { return {ui.x, screenHeight - ui.y}; }

void RenderList::AddSprite(const SpriteRenderer& r) {
    if (r.color.a <= 0) return;
    // A sprite shown only inside masks has nowhere to appear when there is no mask.
    if (r.maskInteraction == SpriteMaskInteraction::VisibleInsideMask && !haveMask) return;
    const Sprite& s = *r.sprite;
    // Both sides must be positive for the size to count; otherwise the sprite's own size is used
    // and even a bordered sprite is drawn unsliced.
    const bool sized = r.size.x > 0 && r.size.y > 0;
    const Vector2 size = sized ? r.size : s.WorldSize();

    DrawCommand cmd;
    cmd.kind = sized && s.IsSliced() ? DrawCommand::Kind::Sliced : DrawCommand::Kind::Sprite;
    cmd.sprite = &s;
    cmd.color = r.color;
    if (cmd.kind == DrawCommand::Kind::Sliced) {
        // Borders are in pixels and size in world units, so they are converted first: 20 pixels at
        // 100 per unit are 0.2 units, a tenth of a sprite 2 units wide.
        const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100;
        SetSlices(cmd, s.borderLeft / ppu, s.borderBottom / ppu, s.borderRight / ppu, s.borderTop / ppu, size.x, size.y);
    }
    Vector3 local[4];
    // Puts the pivot at the local origin: pivot 0.5 and width 2 span -1 to 1.
    RectCorners({-s.pivot.x * size.x, -s.pivot.y * size.y, size.x, size.y}, local);
    const Affine2D t = r.transform().LocalToWorld();
    for (int i = 0; i < 4; ++i) cmd.corners[i] = WorldToScreen(t.Apply(local[i]));
    if (r.maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
        cmd.clipped = true;
        cmd.clip = maskClip;
    }
    commands.push_back(cmd);
}

void RenderList::AddLine(const LineRenderer& r) {
    const std::size_t n = r.positions.size();
    // The full length is needed before the first segment, because widths and colours run evenly
    // along the whole line, not per segment. Lengths 1 and 3 cover 0 to 0.25 and 0.25 to 1.
    float total = 0;
    for (std::size_t i = 1; i < n; ++i) total += Vector3::Distance(r.positions[i - 1], r.positions[i]);
    const float ppu = camera->PixelsPerUnit();
    float along = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const float length = Vector3::Distance(r.positions[i - 1], r.positions[i]);
        // When all points coincide the total is 0; each segment then takes the full 0 to 1 range
        // instead of dividing by zero.
        const float t0 = total > 0 ? along / total : 0;
        const float t1 = total > 0 ? (along + length) / total : 1;
        // Advances before the transparency skip below, so a skipped segment still counts towards
        // the later ones.
        along += length;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Line;
        cmd.from = WorldToScreen(r.positions[i - 1]);
        cmd.to = WorldToScreen(r.positions[i]);
        cmd.fromWidth = Lerp(r.startWidth, r.endWidth, t0) * ppu;
        cmd.toWidth = Lerp(r.startWidth, r.endWidth, t1) * ppu;
        cmd.fromColor = Color::Lerp(r.startColor, r.endColor, t0);
        cmd.toColor = Color::Lerp(r.startColor, r.endColor, t1);
        // Both ends must be transparent; a segment fading in or out is still drawn.
        if (cmd.fromColor.a <= 0 && cmd.toColor.a <= 0) continue;
        commands.push_back(cmd);
    }
}

// Hierarchy pre-order: a parent draws below its children, later siblings above earlier ones.
void RenderList::AddGraphics(const Entity& e, float alpha) {
    if (!e.activeInHierarchy() || e.IsDestroyed()) return;
    // alpha is this call's own copy, so a group affects its entity and descendants but not its
    // siblings.
    if (const auto* group = WithRole<CanvasGroup>(e, DrawRole::CanvasGroup)) alpha *= group->alpha;
    if (alpha <= 0) return;
    if (e.drawRoles() & GraphicRoles) {
        for (const auto& c : e.Components()) {
            if (c->drawRole() == DrawRole::Image) AddImage(*static_cast<const Image*>(c.get()), alpha);
            else if (c->drawRole() == DrawRole::Text) AddText(*static_cast<const Text*>(c.get()), alpha);
        }
    }
    for (std::size_t i = 0; i < e.childCount(); ++i) {
        const Entity& child = *e.GetChild(i);
        // Build works out a nested canvas's inherited alpha by walking up its parents.
        if (child.drawRoles() & DrawRoleBit(DrawRole::Canvas)) continue;   // nested canvases draw in their own turn
        AddGraphics(child, alpha);
    }
}

void RenderList::AddImage(const Image& image, float alpha) {
    const auto* rt = WithRole<RectTransform>(image.entity(), DrawRole::RectTransform);
    if (!rt) return;
    DrawCommand cmd;
    cmd.color = image.color.WithAlpha(image.color.a * alpha);
    if (cmd.color.a <= 0) return;
    // May be null; the image then still produces a command, with colour but no picture.
    cmd.sprite = image.sprite;
    Rect r = rt->LocalRect();
    const Sprite* s = image.sprite;
    switch (image.type) {
    case Image::Type::Sliced:
        if (s && s->IsSliced()) {
            cmd.kind = DrawCommand::Kind::Sliced;
            const float u = UiUnitsPerPixel(*s);
            SetSlices(cmd, s->borderLeft * u, s->borderBottom * u, s->borderRight * u, s->borderTop * u, r.width, r.height);
        } else {
            cmd.kind = DrawCommand::Kind::Sprite;
        }
        break;
    case Image::Type::Filled:
        // A sliced picture filled across keeps its ends whole: it is drawn sliced, as wide as
        // the fill (and never narrower than it is tall), rather than cut off.
        if (s && s->IsSliced() && image.fillMethod == Image::FillMethod::Horizontal) {
            const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
            // Has to come before the width is worked out, or the minimum width below would leave a
            // stub at zero fill.
            if (amount <= 0) return;
            // On a 200 by 40 bar, 0.5 gives 100 and 0.1 gives 20, raised to 40. The outer min
            // keeps a rectangle that is taller than wide from growing past its own width.
            r.width = std::min(r.width, std::max(r.height, r.width * amount));
            cmd.kind = DrawCommand::Kind::Sliced;
            const float u = UiUnitsPerPixel(*s);
            SetSlices(cmd, s->borderLeft * u, s->borderBottom * u, s->borderRight * u, s->borderTop * u, r.width, r.height);
            break;
        }
        cmd.kind = DrawCommand::Kind::Filled;
        cmd.fillMethod = ToFill(image.fillMethod);
        // Here the rectangle keeps its full size and the amount travels with the command.
        cmd.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        cmd.fillClockwise = image.fillClockwise;
        if (cmd.fillAmount <= 0) return;
        if (s && image.preserveAspect) r = PreserveAspect(r, *s);
        break;
    case Image::Type::Simple:
        cmd.kind = DrawCommand::Kind::Sprite;
        if (s && image.preserveAspect) r = PreserveAspect(r, *s);
        break;
    }
    Vector3 local[4];
    RectCorners(r, local);
    // The fill and aspect changes to r are done by now, so the corners follow the final rectangle.
    const Affine2D t = image.transform().LocalToWorld();
    for (int i = 0; i < 4; ++i) cmd.corners[i] = UiToScreen(t.Apply(local[i]), screenH);
    commands.push_back(cmd);
}

void RenderList::AddText(const Text& text, float alpha) {
    const auto* rt = WithRole<RectTransform>(text.entity(), DrawRole::RectTransform);
    if (!rt || text.text.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.color = text.color.WithAlpha(text.color.a * alpha);
    if (cmd.color.a <= 0) return;
    // Points at the component's own string, so the command must not outlive that component.
    cmd.text = &text.text;
    // A mirrored entity has a negative scale, hence the absolute value; text under one pixel high
    // is dropped.
    cmd.fontPixels = text.fontSize * std::fabs(text.transform().lossyScale().y);
    if (cmd.fontPixels < 1) return;
    cmd.bold = text.bold;
    cmd.singleLine = text.singleLine;
    cmd.align = ToAlign(text.align);
    Vector3 local[4];
    RectCorners(rt->LocalRect(), local);
    const Affine2D t = text.transform().LocalToWorld();
    for (int i = 0; i < 4; ++i) cmd.corners[i] = UiToScreen(t.Apply(local[i]), screenH);
    commands.push_back(cmd);
}

/*
 * Sizes the canvas in UI units, scales it to the screen's pixels, and puts the elements below it
 * back at the anchored positions they had. Awake makes the first fit, and Update repeats it when
 * the screen's size differs from the one last fitted. A fit reads the anchored positions before it
 * touches the canvas, because they are worked out from the parent's size and would come out
 * shifted afterwards.
 */
#include "engine/ui/Canvas.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>
#include <utility>
#include <vector>

namespace {
void CollectRects(Entity& e, std::vector<RectTransform*>& out) {
    for (std::size_t i = 0; i < e.childCount(); ++i) {
        Entity* ch = e.GetChild(i);
        if (auto* r = ch->GetComponent<RectTransform>()) out.push_back(r);
        CollectRects(*ch, out);
    }
}
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) entity().AddComponent<RectTransform>();
    FitScreen(Screen::width(), Screen::height());
}

void Canvas::Update() {
    if (fittedWidth != Screen::width() || fittedHeight != Screen::height()) FitScreen(Screen::width(), Screen::height());
}

float Canvas::Height() const {
    // Until a first fit succeeds there is no width to divide by, so the height is 0.
    if (fittedWidth <= 0) return 0;
    if (fixedAspect > 0) return ReferenceWidth / fixedAspect;
    return ReferenceWidth * static_cast<float>(fittedHeight) / static_cast<float>(fittedWidth);
}

float Canvas::PixelHeight() const { return Height() * transform().localScale().x; }

void Canvas::FitScreen(int w, int h) {
    // The fitted size stays as it was, so Update tries again while the screen reports another
    // size.
    if (w <= 0 || h <= 0) return;
    std::vector<RectTransform*> rects;
    CollectRects(entity(), rects);
    std::vector<Vector2> anchored;
    anchored.reserve(rects.size());
    for (auto* r : rects) anchored.push_back(r->anchoredPosition());

    fittedWidth = w;
    fittedHeight = h;
    auto* rt = GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // Height() reads the fitted size, which is why both fields are set first.
    rt->sizeDelta = {ReferenceWidth, Height()};
    // With a fixed shape the canvas fits inside the screen: the full height of a wider screen,
    // the full width of a taller one.
    float pixelWidth = static_cast<float>(w);
    // A 1920 by 1080 screen with fixedAspect 0.5 gives min(1920, 540) = 540 pixels: scale 0.5,
    // height 2160 units.
    if (fixedAspect > 0) pixelWidth = std::min(pixelWidth, static_cast<float>(h) * fixedAspect);
    const float scale = pixelWidth / ReferenceWidth;
    transform().SetLocalScale({scale, scale, 1});
    transform().SetLocalPosition({w * 0.5f, h * 0.5f, 0});

    // Parents come before children, so each element is placed in its settled parent.
    for (std::size_t i = 0; i < rects.size(); ++i) rects[i]->SetAnchoredPosition(anchored[i]);
}

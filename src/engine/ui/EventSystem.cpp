/*
 * Finds what lies under a screen point and turns a press and release into a click. A hit test
 * lists the canvases by sortingOrder, then walks each one parent first, so the last hit is the
 * topmost. Process remembers the handler under the press and clicks it if the release lands on the
 * same one. The keyboard and gamepad path uses the same hit test to leave out covered controls.
 * The hit tests share the scratch lists, so a list from one is overwritten by the next.
 */
#include "engine/ui/EventSystem.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>
#include <cmath>

namespace {
// Graphics in drawing order (later = on top) that take the pointer at `screen`.
void CollectHits(Entity& e, Vector2 screen, bool blocked, std::vector<Graphic*>& out) {
    if (!e.activeInHierarchy()) return;
    // Once set, the flag goes down the whole subtree: a group further down that does block
    // raycasts cannot undo it.
    if (auto* g = e.GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) blocked = true;
    if (!blocked) {
        if (auto* gr = e.GetComponent<Graphic>(); gr && gr->raycastTarget && gr->isActiveAndEnabled()) {
            if (auto* rt = e.GetComponent<RectTransform>(); rt && rt->ContainsScreenPoint(screen)) out.push_back(gr);
        }
    }
    for (std::size_t i = 0; i < e.childCount(); ++i) CollectHits(*e.GetChild(i), screen, blocked, out);
}

void FindCanvases(Entity& e, std::vector<Canvas*>& out) {
    if (!e.activeInHierarchy()) return;
    // The search stops at the outermost canvas. A canvas nested in it gets no sorting of its own,
    // and its graphics are met when the outer one is walked.
    if (auto* c = e.GetComponent<Canvas>()) { out.push_back(c); return; }
    for (std::size_t i = 0; i < e.childCount(); ++i) FindCanvases(*e.GetChild(i), out);
}

bool Interactable(const PointerClickHandler* h) {
    if (!h->interactable || !h->isActiveAndEnabled()) return false;
    // The walk starts at the control's own entity, and one group that is not interactable is
    // enough to refuse, however far up it sits.
    for (const Entity* e = &h->entity(); e; e = e->parent())
        if (auto* g = e->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}
}

void EventSystem::CollectInDrawOrder(Vector2 screen, std::vector<Graphic*>& hits) const {
    canvasScratch.clear();
    for (auto& r : Engine::Current().Roots()) FindCanvases(*r, canvasScratch);
    // Insertion sort: stable, in place, and there are only a few canvases.
    for (std::size_t i = 1; i < canvasScratch.size(); ++i)
        for (std::size_t j = i; j > 0 && canvasScratch[j - 1]->sortingOrder > canvasScratch[j]->sortingOrder; --j)
            std::swap(canvasScratch[j - 1], canvasScratch[j]);
    hits.clear();
    for (Canvas* c : canvasScratch) CollectHits(c->entity(), screen, false, hits);
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<Graphic*> hits;
    CollectInDrawOrder(screen, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::RaycastTop(Vector2 screen) const {
    CollectInDrawOrder(screen, hitScratch);
    return hitScratch.empty() ? nullptr : hitScratch.back();
}

PointerClickHandler* EventSystem::HandlerFor(Graphic* hit) {
    // The nearest handler wins even when it is not interactable, so a switched-off control keeps
    // the tap instead of passing it to a handler above.
    for (Entity* e = &hit->entity(); e; e = e->parent())
        if (auto* h = e->GetComponent<PointerClickHandler>()) return h;
    return nullptr;
}

void EventSystem::Process() {
    const auto& p = Engine::Current().pointer;
    if (p.down) {
        Graphic* top = RaycastTop(p.position);
        // A press on empty space clears the old handler, so its release clicks nothing.
        pressed = top ? HandlerFor(top) : nullptr;
    }
    // This is no else branch: a press and release that arrive in the same frame still make a
    // click.
    if (p.up && pressed) {
        PointerClickHandler* h = pressed;
        // Cleared before the action runs, so one press gives at most one click and no pointer is
        // held to a control the action may remove.
        pressed = nullptr;
        Graphic* top = RaycastTop(p.position);
        // Handlers are compared, not graphics: a press on a button's caption and a release on its
        // background still count.
        if (top && HandlerFor(top) == h && Interactable(h)) h->OnPointerClick();
    }
}

namespace {
void FindHandlers(Entity& e, std::vector<PointerClickHandler*>& out) {
    if (!e.activeInHierarchy()) return;
    if (auto* h = e.GetComponent<PointerClickHandler>()) out.push_back(h);
    for (std::size_t i = 0; i < e.childCount(); ++i) FindHandlers(*e.GetChild(i), out);
}

Vector2 CentreOf(const RectTransform& rect) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so their midpoint is the centre even of a rotated rectangle.
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}
}

bool EventSystem::IsInteractable(const PointerClickHandler* handler) { return handler && Interactable(handler); }

std::vector<PointerClickHandler*> EventSystem::ReachableControls() const {
    // A local list, because RaycastTop below refills canvasScratch.
    std::vector<Canvas*> canvases;
    for (auto& r : Engine::Current().Roots()) FindCanvases(*r, canvases);
    std::vector<PointerClickHandler*> all;
    for (Canvas* c : canvases) FindHandlers(c->entity(), all);
    struct Found { PointerClickHandler* handler; Vector2 centre; };
    std::vector<Found> reachable;
    for (PointerClickHandler* h : all) {
        if (!Interactable(h)) continue;
        const auto* rect = h->entity().GetComponent<RectTransform>();
        if (!rect) continue;
        const Vector2 centre = CentreOf(*rect);
        Graphic* top = RaycastTop(centre);
        // The topmost graphic may be a child such as an icon, so its handler is what must match.
        if (top && HandlerFor(top) == h) reachable.push_back({h, centre});
    }
    // Centres a few pixels apart in height still read as one row.
    constexpr float RowPixels = 16;
    // Rounding to a row number keeps the sort's order consistent, which comparing height
    // differences would not. Heights 100 and 103 give 6.25 and 6.44, both row 6.
    auto row = [](const Found& f) { return std::lround(f.centre.y / RowPixels); };
    std::stable_sort(reachable.begin(), reachable.end(), [&](const Found& a, const Found& b) {
        if (row(a) != row(b)) return row(a) > row(b);   // screen y grows upwards
        return a.centre.x < b.centre.x;
    });
    std::vector<PointerClickHandler*> out;
    out.reserve(reachable.size());
    for (const Found& f : reachable) out.push_back(f.handler);
    return out;
}

bool EventSystem::Activate(PointerClickHandler* handler) {
    if (!handler || !Interactable(handler)) return false;
    handler->OnPointerClick();
    return true;
}

bool EventSystem::Activate(Entity* control) {
    // The entity is tested first, so that an inactive control is refused before its handler is
    // looked up.
    if (!control || !control->activeInHierarchy()) return false;
    return Activate(control->GetComponent<PointerClickHandler>());
}

void EventSystem::Forget(const Entity* e) {
    // Reads the entity through the held handler, so this must run while that handler still exists.
    if (pressed && &pressed->entity() == e) pressed = nullptr;
}

#include "engine/ui/EventSystem.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>

namespace {
// Graphics in drawing order (later = on top) that take the pointer at `screen`.
void CollectHits(Entity& e, Vector2 screen, bool blocked, std::vector<Graphic*>& out) {
    if (!e.activeInHierarchy()) return;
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
    if (auto* c = e.GetComponent<Canvas>()) { out.push_back(c); return; }
    for (std::size_t i = 0; i < e.childCount(); ++i) FindCanvases(*e.GetChild(i), out);
}

bool Interactable(const PointerClickHandler* h) {
    if (!h->interactable || !h->isActiveAndEnabled()) return false;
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
    for (Entity* e = &hit->entity(); e; e = e->parent())
        if (auto* h = e->GetComponent<PointerClickHandler>()) return h;
    return nullptr;
}

void EventSystem::Process() {
    const auto& p = Engine::Current().pointer;
    if (p.down) {
        Graphic* top = RaycastTop(p.position);
        pressed = top ? HandlerFor(top) : nullptr;
    }
    if (p.up && pressed) {
        PointerClickHandler* h = pressed;
        pressed = nullptr;
        Graphic* top = RaycastTop(p.position);
        if (top && HandlerFor(top) == h && Interactable(h)) h->OnPointerClick();
    }
}

void EventSystem::Forget(const Entity* e) {
    if (pressed && &pressed->entity() == e) pressed = nullptr;
}

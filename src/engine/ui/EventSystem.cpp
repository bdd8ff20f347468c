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

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<Canvas*> canvases;
    for (auto& r : Engine::Current().Roots()) FindCanvases(*r, canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> hits;
    for (Canvas* c : canvases) CollectHits(c->entity(), screen, false, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::RaycastTop(Vector2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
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

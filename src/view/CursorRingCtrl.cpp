/*
 * Draws a square outline from eight two-point lines: four wide dark ones with four narrower light
 * ones on top. Awake builds them once under this entity, and ShowAt then only activates the entity
 * and rewrites the end points, through the pointers Awake stored.
 */
#include "view/CursorRingCtrl.h"

#include "engine/Entity.h"
#include "engine/render/LineRenderer.h"
#include "view/SortingLayer.h"

namespace {

constexpr Color OuterColor{0.08f, 0.08f, 0.1f, 1};
constexpr Color InnerColor{1, 1, 1, 1};

LineRenderer* MakeSide(Entity* parent, const char* name, float width, Color color, int order) {
    Entity* e = Entity::Create(name, parent);
    auto* line = e->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->startWidth = line->endWidth = width;
    line->startColor = line->endColor = color;
    line->sortingLayer = SortingLayer::Cursor;
    line->sortingOrder = order;
    return line;
}

// Side i of a square of half side h around c, lengthened by `over` at both ends.
void PlaceSide(LineRenderer* line, int i, Vector3 c, float h, float over) {
    // The callers pass half the line width as `over`, so two sides overlap in a full square at
    // their corner: the outer ring gets 1.31 + 0.12 = 1.43. Without it each corner would show a
    // notch.
    const float l = h + over;
    switch (i) {
    case 0: line->SetPosition(0, {c.x - l, c.y + h, 0}); line->SetPosition(1, {c.x + l, c.y + h, 0}); break;
    case 1: line->SetPosition(0, {c.x + h, c.y + l, 0}); line->SetPosition(1, {c.x + h, c.y - l, 0}); break;
    case 2: line->SetPosition(0, {c.x + l, c.y - h, 0}); line->SetPosition(1, {c.x - l, c.y - h, 0}); break;
    default: line->SetPosition(0, {c.x - h, c.y - l, 0}); line->SetPosition(1, {c.x - h, c.y + l, 0}); break;
    }
}

} // namespace

void CursorRingCtrl::Awake() {
    for (int i = 0; i < 4; ++i) {
        // Both rings share one layer, so order 0 against 1 keeps the light line on top; 0.06 of
        // dark shows on either side of it.
        outer[i] = MakeSide(&entity(), "CursorOuter", OuterWidth, OuterColor, 0);
        inner[i] = MakeSide(&entity(), "CursorInner", InnerWidth, InnerColor, 1);
    }
}

void CursorRingCtrl::ShowAt(Vector3 worldCentre) {
    entity().SetActive(true);
    for (int i = 0; i < 4; ++i) {
        PlaceSide(outer[i], i, worldCentre, HalfSide, OuterWidth / 2);
        PlaceSide(inner[i], i, worldCentre, HalfSide, InnerWidth / 2);
    }
}

void CursorRingCtrl::Hide() { entity().SetActive(false); }

bool CursorRingCtrl::IsShown() const { return entity().activeSelf(); }

/*
 * Passes points and colour to the LineRenderer that Awake finds on the same entity; until then, or
 * without one, both setters do nothing.
 */
#include "view/LineCtrl.h"
#include "engine/Entity.h"
#include "engine/render/LineRenderer.h"
#include "view/SortingLayer.h"

void LineCtrl::Awake() {
    lineRenderer = GetComponent<LineRenderer>();
    if (lineRenderer) lineRenderer->sortingLayer = SortingLayer::BlockLine;
}

void LineCtrl::SetNodes(std::span<const Vector3> nodes) {
    if (!lineRenderer) return;
    // Replaces all earlier points.
    lineRenderer->positions.assign(nodes.begin(), nodes.end());
}

void LineCtrl::SetColor(Color color) {
    if (!lineRenderer) return;
    lineRenderer->startColor = color;
    lineRenderer->endColor = color;
}

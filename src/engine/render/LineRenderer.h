// Draws a thick polyline through world points, coloured from start to end.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include <vector>

class LineRenderer : public Component {
public:
    LineRenderer() { positions.reserve(4); }
    std::vector<Vector3> positions;   // world space
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();
    int sortingLayer = 0;
    int sortingOrder = 0;
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(n)); }
    void SetPosition(int i, Vector3 p) { positions[static_cast<size_t>(i)] = p; }
};

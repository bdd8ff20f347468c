// A link line between two chained blocks: one flat colour through world points.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <span>

class LineRenderer;

class LineCtrl : public Component {
public:
    void SetNodes(std::span<const Vector3> nodes);
    void SetColor(Color color);
    LineRenderer* GetLineRenderer() const { return lineRenderer; }

protected:
    void Awake() override;

private:
    LineRenderer* lineRenderer = nullptr;
};

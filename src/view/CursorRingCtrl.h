// The keyboard and gamepad cursor on the board: a square ring around one cell, dark outside
// and light inside so that it stands out on every theme's colours.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <array>

class LineRenderer;

class CursorRingCtrl : public Component {
public:
    // The ring's half side, in the board container's units: the cell's edge, just outside the
    // block's face, so the number stays readable.
    static constexpr float HalfSide = 1.31f;
    static constexpr float OuterWidth = 0.24f;
    static constexpr float InnerWidth = 0.12f;

    // Places the ring around the cell centre `worldCentre` (world units) and shows it.
    void ShowAt(Vector3 worldCentre);
    void Hide();
    bool IsShown() const;

protected:
    void Awake() override;

private:
    // Four sides of each ring; each side runs past its corners so that they close.
    std::array<LineRenderer*, 4> outer{};
    std::array<LineRenderer*, 4> inner{};
};

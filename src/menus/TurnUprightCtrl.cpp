/*
 * Checks the screen on every frame and switches the notice on or off, taking the theme's colours
 * while it shows.
 */
#include "menus/TurnUprightCtrl.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "theme/ThemeCtrl.h"

namespace {
constexpr float PointsPerDpi = 160;   // one point is a pixel at 160 dpi
constexpr float ColumnAspect = 9.0f / 16;
}

bool TurnUprightCtrl::ShouldShow(int width, int height, float dpi, bool handheld) {
    if (!handheld || width <= height || height <= 0) return false;
    const float pointsPerPixel = dpi > 0 ? PointsPerDpi / dpi : 1;
    // At 1080 pixels high and 480 dpi the column is 607.5 pixels, or 202.5 points, so the notice
    // shows. Without a usable dpi a pixel counts as a point.
    return static_cast<float>(height) * ColumnAspect * pointsPerPixel < SmallestColumnPoints;
}

void TurnUprightCtrl::Update() {
    if (!notice) return;
    const bool show = ShouldShow(Screen::width(), Screen::height(), Screen::dpi(), Screen::handheld());
    if (show && ThemeCtrl::Instance) {
        const Theme& theme = ThemeCtrl::Instance->CurTheme();
        if (bg) bg->color = theme.bgColor;
        if (txt) txt->color = theme.uiTxtColor;
    }
    if (notice->activeSelf() != show) notice->SetActive(show);
}

// The root of the UI: a screen-space canvas 1080 units wide whose height follows the screen's
// aspect, or, with a fixed shape, the largest rectangle of that shape centred on the screen.
// Its world coordinates are screen pixels (origin bottom-left).
#pragma once
#include "engine/Component.h"

class RectTransform;

class Canvas : public Component {
public:
    static constexpr float ReferenceWidth = 1080;
    int sortingOrder = 0;   // canvases draw in increasing order; later ones on top
    // Width over height of the canvas whatever the screen's shape; 0 follows the screen. Set
    // before the canvas wakes.
    float fixedAspect = 0;
    // Fits the canvas to the screen, keeping every element's anchored position.
    void FitScreen(int screenWidth, int screenHeight);
    float Height() const;         // in UI units
    float PixelHeight() const;    // on screen, in pixels

protected:
    void Awake() override;
    void Update() override;
    void OnScreenResize(int width, int height) override { FitScreen(width, height); }

private:
    int fittedWidth = 0, fittedHeight = 0;
};

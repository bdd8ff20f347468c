// Fits the main camera to the screen's aspect: 14.4 world units of width on screens taller than
// 16:9, otherwise 25.6 units of height. Must wake after the scene's camera.
#pragma once
#include "engine/Component.h"

class ScreenSettingCtrl : public Component {
public:
    // The orthographic size for a screen of that many pixels, in single precision.
    static float OrthographicSizeFor(int width, int height);

protected:
    void Awake() override;
    // A resized window is fitted again the same way, not stretched.
    void OnScreenResize(int width, int height) override;
};

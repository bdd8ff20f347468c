/*
 * Sets the main camera's orthographic size, half the visible height, on waking and again on each
 * resize, both through one formula.
 */
#include "services/ScreenSettingCtrl.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "os/Log.h"

namespace {
constexpr float TallestWideRatio = 1.7777778f;   // 16:9
constexpr float VisibleWidth = 14.4f;
constexpr float DefaultSize = 12.8f;
}

float ScreenSettingCtrl::OrthographicSizeFor(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float ratio = h / w;
    // Width is fixed here: 1080x2400 has ratio 2.22 and gives 2400 * 14.4 / 1080 / 2 = 16. At
    // exactly 16:9 the formula would give 12.8 too, so the view does not jump between the
    // branches.
    if (ratio > TallestWideRatio) return h * VisibleWidth / w * 0.5f;
    return DefaultSize;
}

void ScreenSettingCtrl::OnScreenResize(int width, int height) {
    if (Camera* camera = Camera::main()) camera->orthographicSize = OrthographicSizeFor(width, height);
}

void ScreenSettingCtrl::Awake() {
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Warning("ScreenSettingCtrl: no main camera to fit");
        return;
    }
    camera->orthographicSize = OrthographicSizeFor(Screen::width(), Screen::height());
}

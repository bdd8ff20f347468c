// The orthographic main camera: what part of the world the screen shows.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class Camera : public Component {
public:
    float orthographicSize = 5;          // half the visible height in world units
    Color backgroundColor = Color::Black();

    static Camera* main();               // the last camera to wake, or nullptr
    // Screen pixels (origin bottom-left) to world units and back; z passes through.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    float PixelsPerUnit() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

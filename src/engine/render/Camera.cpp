/*
 * Converts between screen pixels and world units for an orthographic view, and keeps the pointer
 * to the main camera. The screen centre corresponds to the camera's world position; its rotation
 * and scale play no part.
 */
#include "engine/render/Camera.h"
#include "engine/Entity.h"
#include "engine/Input.h"

namespace {
Camera* mainCamera = nullptr;
}

Camera* Camera::main() { return mainCamera; }

void Camera::Awake() { mainCamera = this; }

void Camera::OnDestroy() {
    // A camera that woke later may have taken over, and must stay main when an older one goes.
    if (mainCamera == this) mainCamera = nullptr;
}

float Camera::PixelsPerUnit() const {
    // With a height of 1080 and orthographicSize 5, 1080 / 10 = 108 pixels per unit.
    return static_cast<float>(Screen::height()) / (2 * orthographicSize);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const float ppu = PixelsPerUnit();
    const Vector3 c = transform().position();
    return {c.x + (s.x - Screen::width() * 0.5f) / ppu, c.y + (s.y - Screen::height() * 0.5f) / ppu, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    const float ppu = PixelsPerUnit();
    const Vector3 c = transform().position();
    return {(w.x - c.x) * ppu + Screen::width() * 0.5f, (w.y - c.y) * ppu + Screen::height() * 0.5f, w.z};
}

/*
 * Forwards static calls to the current engine, which holds the pointer, key and screen state. The
 * Queue calls append to the engine's input queue and leave the pointer state as it is, so a queued
 * event shows in the queries only once the engine has applied it.
 */
#include "engine/Input.h"
#include "engine/Engine.h"

// Buttons other than 0 read as false, here and in the two queries below.
bool Input::GetMouseButtonDown(int button) { return button == 0 && Engine::Current().pointer.down; }
bool Input::GetMouseButton(int button) { return button == 0 && Engine::Current().pointer.held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Engine::Current().pointer.up; }
Vector3 Input::mousePosition() { return Vector3(Engine::Current().pointer.position); }
bool Input::GetBackKeyDown() { return Engine::Current().pointer.back; }
void Input::UseBackKey() { Engine::Current().pointer.back = false; }
NavKey Input::GetNavKeyDown() { return Engine::Current().pointer.navKey; }
void Input::UseNavKey() { Engine::Current().pointer.navKey = NavKey::None; }

void Input::QueueMove(Vector2 p) { Engine::Current().inputQueue.push_back({Engine::InputEvent::Move, p}); }
void Input::QueuePress(Vector2 p) { Engine::Current().inputQueue.push_back({Engine::InputEvent::Press, p}); }
void Input::QueueRelease(Vector2 p) { Engine::Current().inputQueue.push_back({Engine::InputEvent::Release, p}); }
void Input::QueueBack() { Engine::Current().inputQueue.push_back({Engine::InputEvent::Back, {}}); }
void Input::QueueNavKey(NavKey key) {
    // None is the answer for "no key", so it never takes a place in the queue.
    if (key == NavKey::None) return;
    Engine::Current().inputQueue.push_back({Engine::InputEvent::Key, {}, key});
}

int Screen::width() { return Engine::Current().screenWidth; }
int Screen::height() { return Engine::Current().screenHeight; }
float Screen::dpi() { return Engine::Current().screenDpi; }
void Screen::SetSize(int w, int h) {
    // Each side is kept at 1 or more: with a height of 0, Camera::PixelsPerUnit would be 0 and
    // ScreenToWorldPoint would divide by it.
    Engine::Current().screenWidth = w > 0 ? w : 1;
    Engine::Current().screenHeight = h > 0 ? h : 1;
}
void Screen::SetDpi(float d) { Engine::Current().screenDpi = d; }
bool Screen::handheld() { return Engine::Current().screenHandheld; }
void Screen::SetHandheld(bool h) { Engine::Current().screenHandheld = h; }

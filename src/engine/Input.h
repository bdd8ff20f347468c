// Pointer button 0, the pointer position, the back key and the navigation keys, as the game
// reads them each frame. Backends queue raw events; the engine applies them at the start of a
// frame, at most one press or release and at most one navigation key per frame, so a press and
// a release (or two keys) that arrive together are seen in two frames.
#pragma once
#include "engine/Math.h"

// What a keyboard or a gamepad asks of the game, whichever key or button it came from.
enum class NavKey {
    None,
    Up, Down, Left, Right,   // arrows, WASD, the D-pad, the left stick
    Confirm,                 // Space, Enter, the gamepad's A
    Next, Previous,          // Tab and Shift+Tab
    Pause,                   // P, the gamepad's Start
    Item1, Item2, Item3,     // 1, 2, 3; the gamepad's shoulder buttons
};

class Input {
public:
    static bool GetMouseButtonDown(int button);   // pressed in this frame
    static bool GetMouseButton(int button);       // held
    static bool GetMouseButtonUp(int button);     // released in this frame
    static Vector3 mousePosition();               // screen pixels, origin bottom-left, z 0
    static bool GetBackKeyDown();                 // Escape / Android back, in this frame
    // A control acted on this frame's back press: nobody after it sees the press.
    static void UseBackKey();
    // The navigation key that went down this frame (None when none did).
    static NavKey GetNavKeyDown();
    static bool GetNavKeyDown(NavKey key) { return key != NavKey::None && GetNavKeyDown() == key; }
    // A control acted on this frame's navigation key: nobody after it sees the key.
    static void UseNavKey();

    // Backend side. Positions are screen pixels, origin bottom-left.
    static void QueueMove(Vector2 screenPos);
    static void QueuePress(Vector2 screenPos);
    static void QueueRelease(Vector2 screenPos);
    static void QueueBack();
    static void QueueNavKey(NavKey key);
};

// The screen the game is drawn on, in pixels.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // A phone or a tablet held in the hand (its screen turns with it), as the platform tells.
    static bool handheld();
    static void SetHandheld(bool handheld);
};

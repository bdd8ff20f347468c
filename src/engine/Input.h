// Pointer button 0, the pointer position and the back key, as the game reads them each frame.
// Backends queue raw events; the engine applies them at the start of a frame, at most one press
// or release per frame, so a press and a release that arrive together are seen in two frames.
#pragma once
#include "engine/Math.h"

class Input {
public:
    static bool GetMouseButtonDown(int button);   // pressed in this frame
    static bool GetMouseButton(int button);       // held
    static bool GetMouseButtonUp(int button);     // released in this frame
    static Vector3 mousePosition();               // screen pixels, origin bottom-left, z 0
    static bool GetBackKeyDown();                 // Escape / Android back, in this frame
    // A control acted on this frame's back press: nobody after it sees the press.
    static void UseBackKey();

    // Backend side. Positions are screen pixels, origin bottom-left.
    static void QueueMove(Vector2 screenPos);
    static void QueuePress(Vector2 screenPos);
    static void QueueRelease(Vector2 screenPos);
    static void QueueBack();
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

// The back key as the game's controls read it: one press does one thing, and while a rewarded
// video covers the screen it does nothing at all (the video closes only by its own control,
// as the networks' full-screen players swallow the key).
#pragma once

class BackKey {
public:
    // The back key went down this frame, no control has used it yet and no video shows.
    static bool IsDown();
    // The caller acted on the press: no later control sees it this frame.
    static void Use();
};

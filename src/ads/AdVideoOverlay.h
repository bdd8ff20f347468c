// What the simulated SDK shows while a video plays. The game layer draws it with its own UI;
// without one the video still plays, unseen (headless tests of the SDK).
#pragma once
#include <functional>

class AdVideoOverlay {
public:
    virtual ~AdVideoOverlay() = default;
    // A video starts: cover the screen above everything. The close control calls `close`.
    virtual void Open(float videoSeconds, std::function<void()> close) = 0;
    // Once per frame while it plays: seconds left, 0 once it has played to the end.
    virtual void ShowRemaining(float seconds) = 0;
    virtual void Close() = 0;
};

// The system's wish for less motion on screen, as the platform read it: the page's
// prefers-reduced-motion, the desktop settings portal, GNOME's enable-animations. Unknown until
// the platform says; it may say late (read off the main thread) or change while the game runs.
#pragma once
#include <optional>

class SystemMotion {
public:
    static std::optional<bool> WantsReduced();
    static void SetWantsReduced(std::optional<bool> reduced);
};

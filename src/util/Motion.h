// Reduced motion: no shaking, punching, bobbing or pulsing, and plain, short moves. The
// player's switch in the pause menu wins; until it is used the system's wish holds. The game's
// timing (when a move settles, when a menu may open, the countdowns) never depends on it.
#pragma once

class Motion {
public:
    static bool IsReduced();
    // The player's choice, kept in the profile.
    static void SetReduced(bool reduced);
};

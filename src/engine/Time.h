// Frame time: game time follows the time scale, real time does not.
#pragma once
#include <cstdint>

class Time {
public:
    static float deltaTime();            // game seconds of this frame
    static float unscaledDeltaTime();    // real seconds of this frame
    static double time();                // game seconds since the engine started
    static double realtimeSinceStartup();
    static uint64_t frameCount();        // frames stepped so far; the frame being run counts
    static float timeScale();
    static void SetTimeScale(float scale);
};

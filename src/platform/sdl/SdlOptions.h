// How the SDL backend starts: a window, or headless onto a software-rendered surface.
#pragma once

struct SdlOptions {
    bool headless = false;
    int width = 540, height = 960;   // pixels (window size in screen points when windowed)
    bool vsync = true;
};

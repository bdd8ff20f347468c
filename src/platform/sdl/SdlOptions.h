// How the SDL backend starts: a window, or headless onto a software-rendered surface.
#pragma once
#include <string>

struct SdlOptions {
    bool headless = false;
    int width = 540, height = 960;   // pixels (window size in screen points when windowed)
    bool vsync = true;
    bool sizeGiven = false;        // width and height came from the command line
    std::string placementFile;     // where the window's placement is kept; empty: nowhere
};

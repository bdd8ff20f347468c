// How the SDL backend starts: a window, or headless onto a software-rendered surface.
#pragma once
#include <functional>
#include <string>

struct SdlOptions {
    bool headless = false;
    int width = 540, height = 960;   // pixels (window size in screen points when windowed)
    bool vsync = true;
    bool sizeGiven = false;        // width and height came from the command line
    std::string placementFile;     // where the window's placement is kept; empty: nowhere
    // A window's pictures keep their pixels after the upload (a windowed screenshot draws them
    // again in software); else they live in the textures only, once the start-up is done.
    bool keepPixels = false;
    // Called once SDL is up, before the window opens: where the caller starts its own threads.
    // SDL's start reads the X input method's compose tables a character at a time, which costs
    // several times as much once a process has a second thread (stdio then locks every read).
    std::function<void()> sdlStarted;
};

// The game in the page: the same set-up as the desktop app (settings, seed, preference store,
// engine, scenes "Boot" then "Battle") and a frame on every animation frame of the browser.
// A frame whose draw list is the one on the canvas leaves the canvas alone; a hidden tab runs
// no frames at all. A screen at rest steps on a 60 Hz timer instead of animation frames: the
// browser's frame machinery costs the page more than the step does. A change on screen, or
// any input, goes back to animation frames at once.
#pragma once
#include "platform/web/WebCanvas.h"
#include "os/web/WebLog.h"
#include <cstdint>
#include <memory>

class Engine;
class WebAudio;

class WebApp {
public:
    static WebApp* Instance;

    // Timings of the frames since the last reset, in milliseconds: `work` is our step and
    // draw, `interval` the time between two animation frames.
    struct FrameStats {
        uint64_t frames = 0, drawn = 0;   // drawn: frames that showed something new
        double maxWork = 0, totalWork = 0, maxStep = 0, maxDraw = 0, maxInterval = 0;
        int maxCommands = 0;
    };

    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    void Frame();
    void Resized();
    void SetHidden(bool hidden);
    enum class PointerKind { Press = 0, Move = 1, Release = 2 };
    // Canvas pixels, origin bottom-left.
    void Pointer(PointerKind kind, float x, float y);
    void Back();
    // A navigation key; `key` is a NavKey's value.
    void Key(int key);
    void FontsArrived();

    Engine& GetEngine() { return *engine; }
    const WebLog& GetLog() const { return log; }
    FrameStats& Stats() { return stats; }

private:
    void LoadSettings();
    void WatchLinkedReplay();
    bool Draw();
    void Pace(bool drew);
    void Wake();

    WebLog log;
    std::unique_ptr<Engine> engine;
    WebCanvas canvas;
    std::unique_ptr<WebAudio> audio;
    FrameStats stats;
    double lastFrameMs = 0;
    bool hidden = false;
    bool drawnFirst = false, drawnBoard = false;
    int stillFrames = 0;        // frames in a row that drew nothing
    bool onTimer = false;       // stepping on a timer rather than on animation frames
};

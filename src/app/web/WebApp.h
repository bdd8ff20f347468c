// The game in the page: the same set-up as the desktop app (settings, seed, preference store,
// engine, scenes "Boot" then "Battle") and a frame on every animation frame of the browser
// while the engine has work. A frame whose draw list is the one on the canvas leaves the canvas
// alone. When nothing is due the page rests: no animation frames, one timer for the moment the
// engine next has work (a wait ending, a video loaded), none at all when nothing is due; any
// input wakes it at once. The frame after a rest covers it: game time follows real time. A
// hidden tab runs no frames at all.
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
    // The main loop paused with nothing due at all: only input or the page wakes it.
    bool IsRestingForGood() const;
    const WebLog& GetLog() const { return log; }
    FrameStats& Stats() { return stats; }

private:
    void LoadSettings();
    void WatchLinkedReplay();
    bool Draw();
    void Pace();
    void Wake();
    static void WakeFromTimer(void* app);

    WebLog log;
    std::unique_ptr<Engine> engine;
    WebCanvas canvas;
    std::unique_ptr<WebAudio> audio;
    FrameStats stats;
    double lastFrameMs = 0;
    bool hidden = false;
    bool drawnFirst = false, drawnBoard = false;
    bool resting = false;       // the main loop paused until the engine has work
    long restTimer = 0;         // the timer that ends the rest, 0 when none
    double restPlannedMs = 0;   // how long the rest was meant to last (infinite: until input)
    bool stalled = false;       // the tab was hidden: the next frame steps no more than a stall
};

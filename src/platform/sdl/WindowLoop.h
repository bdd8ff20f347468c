// When the windowed game steps and draws. The engine says when it next has work (a tween, a
// frame task, a countdown, a looping animation, a queued event); the loop steps at that moment
// on the cadence of the display's refresh, and in between sleeps on the window's events, for
// good when nothing at all is due. A press, a release or a window event wakes it and is
// stepped at once. The frames slept through count as stepped: game time and the frame count
// after a sleep are what stepping every refresh would have given. A frame is drawn only when
// it shows something new, and never while the window is minimised or hidden; there the
// cadence is ten steps a second.
#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>

class Engine;

// What the loop needs of a window; the SDL backend is one, tests have a fake.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    enum class Pumped { Nothing, Input, Quit };
    static constexpr double Forever = std::numeric_limits<double>::infinity();
    // Monotonic seconds.
    virtual double Now() = 0;
    // Sleeps until an event is queued or `seconds` have passed (Forever: until an event); never
    // less than a millisecond unless an event is already waiting.
    virtual void WaitForEvent(double seconds) = 0;
    // Hands queued events to the engine. Input: something the next step should see at once (a
    // press, a release, a key, a window event); pointer moves alone are Nothing.
    virtual Pumped Pump(Engine& engine) = 0;
    // Minimised or hidden.
    virtual bool InBackground() const = 0;
    // Seconds between two refreshes of the display the window is on.
    virtual double RefreshInterval() = 0;
    // Draws the engine's frame unless it would show nothing new; true when it drew and presented.
    virtual bool Render(Engine& engine) = 0;
};

class WindowLoop {
public:
    static constexpr double BackgroundInterval = 0.1;
    static constexpr float LongestStep = 0.1f;   // a stalled window does not jump the game ahead
    // A step that is due within this much is taken now rather than slept for.
    static constexpr double Slack = 0.0005;

    struct Step {
        float dt = 0;            // game seconds of the frame itself (clamped)
        float realDt = 0;        // real seconds since the last step, skipped frames included
        uint32_t skipped = 0;    // frames slept through before this one, nothing due in them
        float skippedDt = 0;     // each of them this long
    };

    explicit WindowLoop(FrameHost& host) : host(host) {}

    // Something outside the engine needs every frame (an input script, the bot): no rest.
    void KeepStepping(bool on) { keepStepping = on; }
    // A flag set from outside the loop (a signal handler): Next returns nullopt once it is set,
    // however long the rest.
    void StopWhen(const std::atomic<bool>* flag) { stop = flag; }

    // Pumps events and sleeps until the next step is due; nullopt when the window was closed.
    std::optional<Step> Next(Engine& engine);
    // Draws the frame just stepped, unless the window is in the background or the frame shows
    // nothing new. True when it presented.
    bool Draw(Engine& engine);

private:
    double WakeAt(const Engine& engine, double interval) const;

    FrameHost& host;
    bool started = false;
    bool keepStepping = false;
    const std::atomic<bool>* stop = nullptr;
    double lastStep = 0;   // when the last step began
    double due = 0;        // the next refresh after the last step
};

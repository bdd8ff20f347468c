// When the windowed game steps and draws. Logic steps on time, once per refresh of the display
// (or at once when the player presses, releases or a window event comes); between steps the
// loop sleeps until the next step is due or input arrives, so nothing spins whether or not the
// driver honours vsync. A frame is drawn only when it shows something new, and never while the
// window is minimised or hidden: then the game steps ten times a second, which keeps game time
// and the pause's work going at no cost worth measuring.
#pragma once
#include <optional>

class Engine;

// What the loop needs of a window; the SDL backend is one, tests have a fake.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    enum class Pumped { Nothing, Input, Quit };
    // Monotonic seconds.
    virtual double Now() = 0;
    // Sleeps until an event is queued or `seconds` have passed; never less than a millisecond
    // unless an event is already waiting.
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
        float dt = 0;       // game seconds (clamped)
        float realDt = 0;   // real seconds since the last step
    };

    explicit WindowLoop(FrameHost& host) : host(host) {}

    // Pumps events and sleeps until the next step is due; nullopt when the window was closed.
    std::optional<Step> Next(Engine& engine);
    // Draws the frame just stepped, unless the window is in the background or the frame shows
    // nothing new. True when it presented.
    bool Draw(Engine& engine);

private:
    FrameHost& host;
    bool started = false;
    double lastStep = 0;   // when the last step began
    double due = 0;        // when the next step is due
};

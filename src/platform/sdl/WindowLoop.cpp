#include "platform/sdl/WindowLoop.h"
#include "engine/Engine.h"
#include <algorithm>
#include <cmath>

// The refresh at which the engine next has work: the next one when it is busy, later ones
// for a wait that ends later, Forever when nothing is due.
double WindowLoop::WakeAt(const Engine& engine, double interval) const {
    const double dueIn = keepStepping ? 0 : engine.RealSecondsToNextDue();
    if (dueIn >= Engine::NeverDue) return FrameHost::Forever;
    // Counted from the last step, as the waits are; the first refresh is `due` itself.
    const double refreshes = std::max(1.0, std::ceil((dueIn - Slack) / interval));
    return due + (refreshes - 1) * interval;
}

std::optional<WindowLoop::Step> WindowLoop::Next(Engine& engine) {
    // The rest as the last step left it, before any event: what the frames slept through were.
    const double planned = started ? WakeAt(engine, host.InBackground() ? BackgroundInterval : host.RefreshInterval()) : 0;
    while (true) {
        const FrameHost::Pumped pumped = host.Pump(engine);
        if (pumped == FrameHost::Pumped::Quit || (stop && *stop)) return std::nullopt;
        const double now = host.Now();
        const double interval = host.InBackground() ? BackgroundInterval : host.RefreshInterval();
        const bool first = !started;   // the window's first frame is stepped and drawn at once
        if (first) {
            started = true;
            lastStep = now - interval;
            due = now;
        }
        // An event may have made something due sooner (a pointer move to follow).
        const double wake = first ? now : std::min(planned, WakeAt(engine, interval));
        const bool onTime = now + Slack >= wake;
        if (!onTime && !(pumped == FrameHost::Pumped::Input && !host.InBackground())) {
            host.WaitForEvent(wake == FrameHost::Forever ? FrameHost::Forever : wake - now);
            continue;
        }
        // The refreshes slept through: those from `due` up to now, less the one this step
        // stands on. Never more than the rest planned: a step that comes late (a slow frame,
        // a stalled machine) does not try to catch up.
        uint32_t skipped = 0;
        if (now + Slack >= due) {
            const double passed = std::floor((now + Slack - due) / interval);   // refreshes after `due`
            const bool onARefresh = now - (due + passed * interval) <= Slack;
            const double rest = planned == FrameHost::Forever ? passed + 1 : std::round(std::max(0.0, planned - due) / interval);
            skipped = static_cast<uint32_t>(std::min(onARefresh ? passed : passed + 1, rest));
        }
        const double real = std::max(0.0, now - lastStep);
        const double own = std::max(0.0, real - skipped * interval);
        // Steps keep to their cadence; one taken early for input starts the cadence anew.
        if (onTime && now < wake + interval) due = wake + interval;
        else due = now + interval;
        lastStep = now;
        return Step{std::min(static_cast<float>(own), LongestStep), static_cast<float>(real), skipped,
                    static_cast<float>(interval)};
    }
}

bool WindowLoop::Draw(Engine& engine) {
    if (host.InBackground()) return false;
    return host.Render(engine);
}

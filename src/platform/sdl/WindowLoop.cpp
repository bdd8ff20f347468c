#include "platform/sdl/WindowLoop.h"
#include <algorithm>

std::optional<WindowLoop::Step> WindowLoop::Next(Engine& engine) {
    while (true) {
        const FrameHost::Pumped pumped = host.Pump(engine);
        if (pumped == FrameHost::Pumped::Quit) return std::nullopt;
        const double now = host.Now();
        const double interval = host.InBackground() ? BackgroundInterval : host.RefreshInterval();
        if (!started) {
            started = true;
            lastStep = now - interval;
            due = now;
        }
        const bool onTime = now + Slack >= due;
        if (onTime || (pumped == FrameHost::Pumped::Input && !host.InBackground())) {
            // Steps keep to their cadence; one taken early for input starts the cadence anew,
            // and one that comes late (a slow frame, a stalled machine) does not try to catch up.
            if (onTime && now < due + interval) due += interval;
            else due = now + interval;
            const double real = std::max(0.0, now - lastStep);
            lastStep = now;
            return Step{std::min(static_cast<float>(real), LongestStep), static_cast<float>(real)};
        }
        host.WaitForEvent(std::min(due - now, interval));
    }
}

bool WindowLoop::Draw(Engine& engine) {
    if (host.InBackground()) return false;
    return host.Render(engine);
}

// The simulated network's load, fill and playback rules.
#include "ads/SimulatedAdSdk.h"

#include "os/Log.h"
#include "os/Random.h"

#include <algorithm>
#include <cmath>

namespace {
// Frame times are sums of float steps; a hair of slack keeps "after 1.5 s" from slipping a frame.
constexpr double Slack = 1e-6;

float Sanitized(float value, float fallback, float low, float high) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, low, high);
}

AdSettings Clamped(AdSettings s) {
    const AdSettings defaults;
    s.loadSeconds = Sanitized(s.loadSeconds, defaults.loadSeconds, 0.0f, 3600.0f);
    s.fillRate = Sanitized(s.fillRate, defaults.fillRate, 0.0f, 1.0f);
    s.videoSeconds = Sanitized(s.videoSeconds, defaults.videoSeconds, 0.0f, 3600.0f);
    return s;
}
}

SimulatedAdSdk::SimulatedAdSdk(AdSettings s, GameClock c, std::unique_ptr<AdVideoOverlay> o)
    : settings(Clamped(std::move(s))), clock(std::move(c)), overlay(std::move(o)) {
    if (!clock) clock = [] { return 0.0; };
}

void SimulatedAdSdk::Initialize(const std::string& id) {
    appId = id;
    Log::Info("Ads: simulated network ready for app " + appId);
}

void SimulatedAdSdk::Load(const std::string& id, const AdRequest&) {
    if (state != State::None) return;
    unitId = id;
    state = State::Loading;
    loadDoneAt = clock() + settings.loadSeconds;
    ++loadsStarted;
}

void SimulatedAdSdk::Show() {
    if (state != State::Ready) return;
    state = State::Showing;
    rewardGranted = false;
    videoStartedAt = clock();
    if (overlay) overlay->Open(settings.videoSeconds, [this] { CloseVideo(); });
}

void SimulatedAdSdk::CloseVideo() {
    if (state != State::Showing) return;
    if (!rewardGranted && PlayedToEnd(clock())) {
        rewardGranted = true;
        due.push_back(Callback::Rewarded);
    }
    state = State::None;
    due.push_back(Callback::Closed);
    if (overlay) overlay->Close();
}

void SimulatedAdSdk::Update() {
    const double now = clock();
    FinishLoadIfDue(now);
    AdvanceVideo(now);
    if (due.empty()) return;   // the usual frame: nothing to deliver, nothing allocated
    // A handler may load or show again; what it causes is delivered by a later Update.
    std::deque<Callback> delivering;
    delivering.swap(due);
    for (const Callback c : delivering) {
        if (c == Callback::Rewarded) RaiseRewarded(Reward());
        else RaiseClosed();
    }
}

// A video showing counts down on screen every frame; a load is done at its time.
double SimulatedAdSdk::UpdateDueIn() const {
    if (!due.empty() || state == State::Showing) return 0;
    if (state == State::Loading) return std::max(0.0, loadDoneAt - Slack - clock());
    return NeverDue;
}

float SimulatedAdSdk::RemainingSeconds() const {
    if (state != State::Showing) return 0;
    return std::max(0.0f, settings.videoSeconds - static_cast<float>(clock() - videoStartedAt));
}

void SimulatedAdSdk::FinishLoadIfDue(double now) {
    if (state != State::Loading || now + Slack < loadDoneAt) return;
    state = Filled() ? State::Ready : State::None;
}

void SimulatedAdSdk::AdvanceVideo(double now) {
    if (state != State::Showing) return;
    if (!rewardGranted && PlayedToEnd(now)) {
        rewardGranted = true;
        due.push_back(Callback::Rewarded);
    }
    if (overlay) overlay->ShowRemaining(RemainingSeconds());
}

bool SimulatedAdSdk::PlayedToEnd(double now) const { return now - videoStartedAt + Slack >= settings.videoSeconds; }

// Only a real choice draws a number, so the game's seeded draws do not depend on ad timing.
bool SimulatedAdSdk::Filled() const {
    if (settings.fillRate >= 1.0f) return true;
    if (settings.fillRate <= 0.0f) return false;
    return Random::Value() < settings.fillRate;
}

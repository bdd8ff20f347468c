// A stand-in advertising network: a load is ready after a set time and succeeds at a set fill
// rate; a shown video plays for a set time, pays out when it has played to the end and waits
// for its close control. Time is game time, read from the clock the game passes in.
#pragma once
#include "ads/AdVideoOverlay.h"
#include "ads/RewardedVideoSdk.h"
#include "store/Settings.h"
#include <deque>
#include <functional>
#include <memory>
#include <string>

class SimulatedAdSdk : public RewardedVideoSdk {
public:
    using GameClock = std::function<double()>;
    enum class State { None, Loading, Ready, Showing };

    // Out-of-range settings are clamped: the network cannot be misconfigured into a crash.
    SimulatedAdSdk(AdSettings settings, GameClock clock, std::unique_ptr<AdVideoOverlay> overlay = nullptr);

    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    void Initialize(const std::string& appId) override;
    void Load(const std::string& unitId, const AdRequest& request = {}) override;
    bool IsLoaded() const override { return state == State::Ready; }
    void Show() override;
    bool IsShowing() const override { return state == State::Showing; }
    void Update() override;
    double UpdateDueIn() const override;

    // The player's close control: ends the video now. A video that has already played to the
    // end still pays out first.
    void CloseVideo();

    State CurrentState() const { return state; }
    float RemainingSeconds() const;   // of the video showing; 0 otherwise
    const AdSettings& Tuning() const { return settings; }
    const std::string& AppId() const { return appId; }
    const std::string& LastUnitId() const { return unitId; }
    bool PausesOnBackground() const { return pauseOnBackground; }
    int LoadsStarted() const { return loadsStarted; }

    // What the simulated network grants for a finished video.
    static AdReward Reward() { return {"coins", 25}; }

private:
    enum class Callback { Rewarded, Closed };
    void FinishLoadIfDue(double now);
    void AdvanceVideo(double now);
    bool Filled() const;
    bool PlayedToEnd(double now) const;

    AdSettings settings;
    GameClock clock;
    std::unique_ptr<AdVideoOverlay> overlay;
    State state = State::None;
    std::string appId, unitId;
    bool pauseOnBackground = false;
    bool rewardGranted = false;
    double loadDoneAt = 0;
    double videoStartedAt = 0;
    int loadsStarted = 0;
    std::deque<Callback> due;   // delivered by the next Update
};

// The advertising SDK as the game sees it: rewarded videos only. One SDK serves the whole app.
// Callbacks run only inside Update, which the game calls once per frame on its main loop.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Options of one load. The game asks for none: no keywords, no targeting, no test devices.
struct AdRequest {};

// What a finished video grants, as the network describes it; the game pays its own reward.
struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardedVideoSdk {
public:
    using RewardHandler = std::function<void(const AdReward&)>;
    using ClosedHandler = std::function<void()>;
    using HandlerId = int;   // unique across every SDK of the process

    virtual ~RewardedVideoSdk() = default;

    // Pause the app while a full-screen advert has sent it to the background (iOS only).
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    // Starts loading a video; ignored while one is loading, ready or showing.
    virtual void Load(const std::string& unitId, const AdRequest& request = {}) = 0;
    virtual bool IsLoaded() const = 0;
    // Plays the loaded video full screen; nothing when none is loaded.
    virtual void Show() = 0;
    // A video covers the screen (until its close control is used).
    virtual bool IsShowing() const = 0;
    // Advances loads and playback and delivers the callbacks that are due.
    virtual void Update() = 0;
    // Seconds of the game's clock until Update next has something to do; NeverDue when only a
    // call can give it work. An SDK that cannot tell is updated every frame.
    static constexpr double NeverDue = 1e300;
    virtual double UpdateDueIn() const { return 0; }

    HandlerId AddRewardedHandler(RewardHandler handler);
    HandlerId AddClosedHandler(ClosedHandler handler);
    void RemoveHandler(HandlerId id);

    // The SDK in force, or nullptr before one is installed.
    static RewardedVideoSdk* Current();
    static void Install(std::unique_ptr<RewardedVideoSdk> sdk);

protected:
    // Each handler registered when the call begins runs once, in registration order.
    void RaiseRewarded(const AdReward& reward);
    void RaiseClosed();

private:
    std::vector<std::pair<HandlerId, RewardHandler>> rewardedHandlers;
    std::vector<std::pair<HandlerId, ClosedHandler>> closedHandlers;
};

// Rewarded videos through the SDK, reported on the event bus. The SDK calls back only from its
// Update, which this controller pumps once per frame: the events are raised on the main loop.
#include "services/AdCtrl.h"

#include "engine/Time.h"
#include "os/Log.h"
#include "store/Settings.h"
#include "ads/SimulatedAdSdk.h"
#include "services/EventCtrl.h"
#include "services/EventName.h"
#include "services/SimulatedAdOverlay.h"

namespace {
constexpr const char* SimulatedAppId = "tessavoy-simulated-app";
constexpr const char* SimulatedRewardedUnitId = "tessavoy-simulated-rewarded";

// The simulated network Sdk() made, for as long as it may still be installed.
RewardedVideoSdk*& MadeSdk() {
    static RewardedVideoSdk* made = nullptr;
    return made;
}

void Raise(std::string_view eventName) {
    if (EventCtrl::Instance) EventCtrl::Instance->TriggerEvent(eventName, nullptr, nullptr);
}
}

AdCtrl* AdCtrl::Instance = nullptr;

std::string AdCtrl::App_Id() {
    const std::string& id = Settings::Current().ads.appId;
    return id.empty() ? SimulatedAppId : id;
}

std::string AdCtrl::Id_Reward() {
    const std::string& id = Settings::Current().ads.rewardedUnitId;
    return id.empty() ? SimulatedRewardedUnitId : id;
}

RewardedVideoSdk& AdCtrl::Sdk() {
    if (!RewardedVideoSdk::Current()) {
        RewardedVideoSdk::Install(std::make_unique<SimulatedAdSdk>(
            Settings::Current().ads, [] { return Time::time(); }, std::make_unique<SimulatedAdOverlay>()));
        MadeSdk() = RewardedVideoSdk::Current();
    }
    return *RewardedVideoSdk::Current();
}

void AdCtrl::Awake() { Instance = this; }

void AdCtrl::Start() { Init(); }

void AdCtrl::Init() {
    if (rewardBasedVideo) return;
    RewardedVideoSdk& sdk = Sdk();
    sdk.SetiOSAppPauseOnBackground(true);
    sdk.Initialize(App_Id());
    rewardBasedVideo = &sdk;
    rewardedHandler = sdk.AddRewardedHandler([this](const AdReward& reward) { HandleVideoRewarded(nullptr, reward); });
    closedHandler = sdk.AddClosedHandler([this] { HandleRewardVideoClosed(nullptr, nullptr); });
}

// The SDK only moves (and calls back) when pumped.
void AdCtrl::Update() {
    if (rewardBasedVideo && rewardBasedVideo == RewardedVideoSdk::Current()) rewardBasedVideo->Update();
}

double AdCtrl::UpdateDueIn() const {
    if (!rewardBasedVideo || rewardBasedVideo != RewardedVideoSdk::Current()) return NeverDue;
    return rewardBasedVideo->UpdateDueIn();
}

// The subscriptions last as long as this controller. Going with it keeps a rebuilt controller
// from being called twice and the SDK from calling into a destroyed one. A simulated network
// this controller made goes too, so the next run of the engine starts with a fresh one.
void AdCtrl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    RewardedVideoSdk* current = RewardedVideoSdk::Current();
    if (rewardBasedVideo && rewardBasedVideo == current) {
        current->RemoveHandler(rewardedHandler);
        current->RemoveHandler(closedHandler);
    }
    rewardBasedVideo = nullptr;
    if (current && current == MadeSdk()) {
        MadeSdk() = nullptr;
        RewardedVideoSdk::Install(nullptr);
    }
}

void AdCtrl::LoadRewarded() {
    ++loadRequests;
    Log::Info("LoadRewarded: loading a rewarded video for " + Id_Reward());
    Sdk().Load(Id_Reward(), CreateAdRequest());
}

bool AdCtrl::IsRewardedVideoAvaiable() const {
    const RewardedVideoSdk* sdk = RewardedVideoSdk::Current();
    return sdk && sdk->IsLoaded();
}

bool AdCtrl::IsShowingRewardVideo() const {
    const RewardedVideoSdk* sdk = RewardedVideoSdk::Current();
    return sdk && sdk->IsShowing();
}

void AdCtrl::ShowRewardVideo(bool _isAutoLoadRewardAfterClose, const Component* requester) {
    isAutoLoadRewardAfterClose = _isAutoLoadRewardAfterClose;
    if (!IsRewardedVideoAvaiable()) return;
    videoRequester = requester;
    Sdk().Show();
}

bool AdCtrl::IsRewardFor(const Component* requester) const { return requester && requester == videoRequester; }

void AdCtrl::ForgetRequester(const Component* requester) {
    if (requester == videoRequester) videoRequester = nullptr;
}

void AdCtrl::HandleVideoRewarded(const void*, const AdReward&) { Raise(EventName::VideoAdsRewarded); }

void AdCtrl::HandleRewardVideoClosed(const void*, const void*) {
    Raise(EventName::VideoAdsClosed);
    videoRequester = nullptr;
    if (isAutoLoadRewardAfterClose) LoadRewarded();
}

// The rewarded-video controller: the one component that talks to the advertising SDK. It loads
// and shows rewarded videos and turns the SDK's two callbacks into the bus events
// "VideoAdsRewarded" and "VideoAdsClosed". It must start once per run of the app (the scene
// keeps it across reloads): each start subscribes to the SDK's callbacks.
#pragma once
#include "engine/Component.h"
#include "ads/RewardedVideoSdk.h"
#include <string>

class AdCtrl : public Component {
public:
    static AdCtrl* Instance;

    AdCtrl() { reportsDue = true; }

    // The configured identifiers; the simulated network's own when settings name none.
    static std::string App_Id();
    static std::string Id_Reward();

    // Subscribes to the SDK; runs once, when the component starts.
    void Init();
    // Starts loading a rewarded video.
    void LoadRewarded();
    // A video is loaded and ready to show.
    bool IsRewardedVideoAvaiable() const;
    // Shows the loaded video, if any; the flag decides whether its close loads the next one.
    // `requester` is the menu that asked: "VideoAdsRewarded" reaches every enabled menu, and
    // only the one the video was shown for may pay out (IsRewardFor).
    void ShowRewardVideo(bool _isAutoLoadRewardAfterClose, const Component* requester = nullptr);
    // The video now paying out (or showing) was shown for `requester`. False for nullptr.
    bool IsRewardFor(const Component* requester) const;
    // A menu going away is no longer the one a video pays.
    void ForgetRequester(const Component* requester);
    // A video covers the screen: the game should leave the back key to it.
    bool IsShowingRewardVideo() const;
    static AdRequest CreateAdRequest() { return {}; }

    // The SDK's callbacks; the reward's own type and amount are not used.
    void HandleVideoRewarded(const void* sender, const AdReward& reward);
    void HandleRewardVideoClosed(const void* sender, const void* args);

    // Number of loads asked for since this controller woke.
    int LoadRequestCount() const { return loadRequests; }
    bool IsAutoLoadRewardAfterClose() const { return isAutoLoadRewardAfterClose; }

    // The SDK in force; installs the simulated network (with the settings of this run) when
    // none is installed yet.
    static RewardedVideoSdk& Sdk();

protected:
    void Start() override;
    void Awake() override;
    void Update() override;
    double UpdateDueIn() const override;
    void OnDestroy() override;

private:
    RewardedVideoSdk* rewardBasedVideo = nullptr;
    RewardedVideoSdk::HandlerId rewardedHandler = 0, closedHandler = 0;
    bool isAutoLoadRewardAfterClose = false;
    int loadRequests = 0;
    // Who the video on screen was shown for; cleared once that video has closed.
    const Component* videoRequester = nullptr;
};

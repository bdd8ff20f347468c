// The rewarded-video controller: loads, reports and shows rewarded videos and turns their
// outcome into bus events. This build has no advertising backend yet: no video is ever ready.
#pragma once
#include "engine/Component.h"

class AdCtrl : public Component {
public:
    static AdCtrl* Instance;

    // Starts loading a rewarded video.
    void LoadRewarded();
    // A video is loaded and ready to show.
    bool IsRewardedVideoAvaiable() const;
    // Number of loads asked for since this controller woke.
    int LoadRequestCount() const { return loadRequests; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int loadRequests = 0;
};

#include "services/AdCtrl.h"

#include "platform/Log.h"

AdCtrl* AdCtrl::Instance = nullptr;

void AdCtrl::Awake() { Instance = this; }

void AdCtrl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AdCtrl::LoadRewarded() {
    ++loadRequests;
    Log::Info("LoadRewarded: loading a rewarded video");
}

bool AdCtrl::IsRewardedVideoAvaiable() const { return false; }

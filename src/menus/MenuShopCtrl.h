// The shop: a rewarded video earns coins.
#pragma once
#include "menus/MenuBaseCtrl.h"

class CanvasGroup;
class Entity;
class Text;

class MenuShopCtrl : public MenuBaseCtrl {
public:
    // Scene references.
    Entity* waitPanel = nullptr;
    CanvasGroup* rewardVideoBtnCg = nullptr;
    Text* coinTxt = nullptr;
    Text* rewardCoinTxt = nullptr;

    void Show() override;
    void Hide() override;
    // Back closes the shop, except from a tap on its video control until that video closes.
    void OnBack() override;
    void OnClickBtnWatchAds();
    void UpdateCoinInfo();
    void PlayCoinCollectSound();
    void OnEvent_VideoRewarded();
    void OnEvent_VideoClosed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

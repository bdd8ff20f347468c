// The game-over menu: score, record and coins of the ended game, the sound switch, the theme
// menu, the store's rating page and a new game.
#pragma once
#include "menus/MenuBaseCtrl.h"

#include <cstdint>

class Entity;
class Image;
class RectTransform;
class Text;

class MenuGameOverCtrl : public MenuBaseCtrl {
public:
    static constexpr float BtnsContainerPosYIfNoRewardBtn = 170.0f;
    static constexpr bool EnableRewardBtn = true;

    // Scene references.
    Text* coinTxt = nullptr;
    Text* scoreTxt = nullptr;
    Text* recordTxt = nullptr;
    Image* soundOnImg = nullptr;
    Image* soundOffImg = nullptr;
    Image* cover = nullptr;
    Entity* container = nullptr;
    Image* crownImg = nullptr;
    Entity* rewardBtnContainer = nullptr;
    Text* rewardCoinTxt = nullptr;
    Entity* rewardBtn = nullptr;
    Entity* waitting = nullptr;
    RectTransform* btnsContainer = nullptr;
    Entity* animCoins = nullptr;
    Entity* animCoinTarget = nullptr;
    Entity* themeImage = nullptr;

    void Show() override;

    void OnTouchBtnReward();
    void OnTouchBtnSound();
    void OnTouchBtnTheme();
    void OnTouchBtnRate();
    // The statistics panel over this menu.
    void OnTouchBtnStatistics();
    void OnTouchBtnRestart();
    // Its own frame step reads the back key (a restart); nothing more here.
    void OnBack() override {}
    void ShowRewardBtn();
    void HideRewardBtn();
    void HideRewardBtnWithAnim();
    void UpdateSoundDisplay();
    void UpdateCoin();
    void OnEvent_VideoRewarded();
    // The theme menu's way back to this menu.
    void ReturnFromTheme();

    void ApplyCurThemeAdditionalWork() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The rate dialog comes up on every tenth play until the player rated or chose never.
    void RateStep();

    uint64_t enabledFrame = 0;
};

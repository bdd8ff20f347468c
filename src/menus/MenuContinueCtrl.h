// The continue offer: a ten-second countdown on a shrinking ring; a rewarded video earns the
// continue, the countdown running out or the close control ends the game.
#pragma once
#include "menus/MenuBaseCtrl.h"

class Entity;
class Image;
class Task;

class MenuContinueCtrl : public MenuBaseCtrl {
public:
    static constexpr int TimeCount = 10;
    static constexpr float BgDelay = 0.5f;
    static constexpr float ReviveDelay = 0.6f;
    static constexpr float CloseDelay = 0.8f;

    // Scene references.
    Entity* withAdsBtn = nullptr;
    Entity* freeAdsBtn = nullptr;
    Entity* waitingPanel = nullptr;    // while active the countdown stands still
    Image* filledTimerImage = nullptr; // the ring; its parent holds the whole countdown
    Entity* noAdsToShow = nullptr;
    Entity* bg = nullptr;
    Entity* closeBtn = nullptr;

    // Show and Hide are the base ones; the board calls Show.
    void OnTouchBtn_WatchAds();
    void OnTouchBtn_Close();
    // Back declines the offer once its decline control shows, and does nothing before, nor
    // from a tap on the revive control until its video closes.
    void OnBack() override;
    void OnTouchBtn_YesContinue();
    void ContinueGame();
    void EndGame();
    void OnEvent_VideoRewarded();
    void SetCounter(int value) { counterValue = value; }
    int GetCounter() const { return counterValue; }

    void ApplyCurThemeAdditionalWork() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Task ShowTask();
    Task CountingTask();
    Task RingTask();
    bool IsWaiting() const;

    int counterValue = TimeCount;
    Entity* reviveBtn = nullptr;
};

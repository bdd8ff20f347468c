// The game-over menu: score, record and coins of the ended game, the sound switch, the theme
// menu, the store's rating page and a new game.
#pragma once
#include "engine/Math.h"
#include "menus/MenuBaseCtrl.h"
#include "text/Translation.h"

#include <cstdint>
#include <string>
#include <string_view>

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
    Entity* replayBtns = nullptr;   // Watch and Share, for a game that has a replay
    Text* shareNoteTxt = nullptr;
    Text* dailyLineTxt = nullptr;   // a daily game's result line, as Share sends it
    Text* dailyBtnTxt = nullptr;    // the daily puzzle, or back to the everyday game from it

    static constexpr std::string_view DailyCaption = TrNoop("DAILY");
    static constexpr std::string_view EverydayCaption = TrNoop("CLASSIC");

    void Show() override;

    void OnTouchBtnReward();
    void OnTouchBtnSound();
    void OnTouchBtnTheme();
    void OnTouchBtnRate();
    // The statistics panel over this menu.
    void OnTouchBtnStatistics();
    void OnTouchBtnRestart();
    // This game again, at play speed (MenuGameOverReplay.cpp).
    void OnTouchBtnWatch();
    // The game's replay link to the clipboard or the share sheet, with a note of what happened.
    void OnTouchBtnShare();
    // Today's daily puzzle, or from the daily puzzle back to the everyday game.
    void OnTouchBtnDaily();
    // The ended daily game's line to share, empty for any other game.
    static std::string DailyLine();
    // How long the share note stays up.
    static constexpr float ShareNoteSeconds = 2.5f;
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
    void ShowReplayButtons();
    void ShowShareNote(std::string note);
    float shareNoteLeft = 0;
    // The rate dialog comes up on every tenth play until the player rated or chose never.
    void RateStep();
    void StartThemeBob();
    void StopThemeBob();
    Vector3 themeRestPos{};

    uint64_t enabledFrame = 0;
};

// The pause menu: sound switch, reduced motion switch, resume, new game and the tutorial. New
// game asks first when the game under way has a score, since it loses that game and the level's
// progress.
#pragma once
#include "menus/MenuBaseCtrl.h"

#include "engine/Math.h"
#include "text/Translation.h"

#include <string_view>

class Entity;
class Image;
class Text;

class MenuPauseCtrl : public MenuBaseCtrl {
public:
    // Scene references.
    Image* soundOnImg = nullptr;
    Image* soundOffImg = nullptr;
    Image* reduceMotionImg = nullptr;   // the switch's pill: lit while motion is reduced
    Text* reduceMotionTxt = nullptr;
    Color motionOnColor = Color::White(), motionOffColor = Color::White();

    static constexpr std::string_view ReduceMotionOn = TrNoop("REDUCE MOTION: ON");
    static constexpr std::string_view ReduceMotionOff = TrNoop("REDUCE MOTION: OFF");
    Text* dailyBtnTxt = nullptr;   // the daily puzzle, or back to the everyday game from it
    static constexpr std::string_view DailyCaption = TrNoop("DAILY PUZZLE");
    static constexpr std::string_view EverydayCaption = TrNoop("CLASSIC");
    Entity* confirmPanel = nullptr;   // the question before a new game, hidden
    Image* confirmBg = nullptr;       // its panel, in the theme's background colour

    void OnClickSound();
    void UpdateSoundDisplay();
    void OnClickReduceMotion();
    void UpdateMotionDisplay();
    void OnClickResume();
    void OnClickRestart();
    void OnClickKeepPlaying();
    void OnClickConfirmNewGame();
    bool IsAskingForNewGame() const;
    // Back takes the question away first, then closes the menu.
    void OnBack() override;
    void ApplyCurThemeAdditionalWork() override;
    void OnClickTutorial();
    // Today's daily puzzle, or from it back to the everyday game; the game left stays saved.
    void OnClickDaily();
    void UpdateDailyDisplay();
    // The statistics panel over this menu, which stays up beneath it.
    void OnClickStatistics();

protected:
    void OnEnable() override;
};

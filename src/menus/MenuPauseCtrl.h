// The pause menu: sound switch, resume, new game and the tutorial. New game asks first when
// the game under way has a score, since it loses that game and the level's progress.
#pragma once
#include "menus/MenuBaseCtrl.h"

class Entity;
class Image;
class Text;

class MenuPauseCtrl : public MenuBaseCtrl {
public:
    // Scene references.
    Image* soundOnImg = nullptr;
    Image* soundOffImg = nullptr;
    Entity* confirmPanel = nullptr;   // the question before a new game, hidden
    Image* confirmBg = nullptr;       // its panel, in the theme's background colour

    void OnClickSound();
    void UpdateSoundDisplay();
    void OnClickResume();
    void OnClickRestart();
    void OnClickKeepPlaying();
    void OnClickConfirmNewGame();
    bool IsAskingForNewGame() const;
    // Back takes the question away first, then closes the menu.
    void OnBack() override;
    void ApplyCurThemeAdditionalWork() override;
    void OnClickTutorial();
    // The statistics panel over this menu, which stays up beneath it.
    void OnClickStatistics();

protected:
    void OnEnable() override;
};

// The pause menu: sound switch, resume, new game and the tutorial.
#pragma once
#include "menus/MenuBaseCtrl.h"

class Image;

class MenuPauseCtrl : public MenuBaseCtrl {
public:
    // Scene references.
    Image* soundOnImg = nullptr;
    Image* soundOffImg = nullptr;

    void OnClickSound();
    void UpdateSoundDisplay();
    void OnClickResume();
    void OnClickRestart();
    void OnClickTutorial();
    // The statistics panel over this menu, which stays up beneath it.
    void OnClickStatistics();

protected:
    void OnEnable() override;
};

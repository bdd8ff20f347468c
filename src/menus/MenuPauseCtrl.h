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

protected:
    void OnEnable() override;
};

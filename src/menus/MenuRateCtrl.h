// The rate dialog: rate the app in the store, later, or (every third showing) never.
#pragma once
#include "menus/MenuBaseCtrl.h"

class Entity;

class MenuRateCtrl : public MenuBaseCtrl {
public:
    // Scene references.
    Entity* neverRateBtn = nullptr;

    // The dialog's own showing, with its bookkeeping; the game-over menu calls it.
    void Show() override;
    void Close();
    void OnClickRate();
    void OnClickLater();
    void OnClickNever();
};

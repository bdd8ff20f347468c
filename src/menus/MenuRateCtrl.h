// The rate dialog: rate the app in the store, later, or (every third showing) never.
#pragma once
#include "menus/MenuBaseCtrl.h"

class Entity;

class MenuRateCtrl : public MenuBaseCtrl {
public:
    // Scene references.
    Entity* neverRateBtn = nullptr;

    // The dialog's own showing: counts it and offers never on every third. The game-over
    // menu calls it on this type.
    void Show() override;
    void Close();
    void OnClickRate();
    void OnClickLater();
    void OnBack() override { OnClickLater(); }
    void OnClickNever();
};

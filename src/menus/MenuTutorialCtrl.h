// The tutorial: shown on the very first play and from the pause menu; base show and hide only.
#pragma once
#include "menus/MenuBaseCtrl.h"

class MenuTutorialCtrl : public MenuBaseCtrl {};

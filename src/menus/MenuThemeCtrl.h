// The theme menu, opened from the game-over menu; base show and hide only.
#pragma once
#include "menus/MenuBaseCtrl.h"

class MenuThemeCtrl : public MenuBaseCtrl {};

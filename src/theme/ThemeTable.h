// The eight themes of the game, as the scene configures them (ids 0 to 7, each at its index).
#pragma once
#include "theme/Theme.h"

#include <vector>

class ThemeTable {
public:
    static constexpr int Count = 8;
    static std::vector<Theme> Build();
};

// The nine themes of the game, as the scene configures them (ids 0 to 8, each at its index).
#pragma once
#include "theme/Theme.h"

#include <vector>

class ThemeTable {
public:
    static constexpr int Count = 9;
    // Owned from the start: the first theme and the high-contrast one.
    static bool IsFree(int themeId) {
        return themeId == static_cast<int>(ThemeId::Default) || themeId == static_cast<int>(ThemeId::HighContrast);
    }
    static std::vector<Theme> Build();
};

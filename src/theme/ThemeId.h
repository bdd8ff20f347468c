// Identity of a colour theme: its index in the theme registry.
#pragma once
#include <cstdint>

enum class ThemeId : int32_t {
    Placeholder = -1,   // names no theme
    Default = 0,
    Theme1 = 1,
    Theme2 = 2,
    Theme3 = 3,
    Theme4 = 4,
    Theme5 = 5,
    Theme6 = 6,
    Theme7 = 7,
    HighContrast = 8,   // free, made for colour-blind players
};

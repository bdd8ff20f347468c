// The app's icon: four blocks of the first theme (2, 4, 8 and 16) on its board colour, put
// together from the very sprites the game draws its board with. Ask for it after
// ProceduralArt::RegisterAll and after a backend has put the font's digits in place.
#pragma once
#include "engine/render/Bitmap.h"

enum class AppIconShape {
    Rounded,     // a rounded square with transparent corners (desktops, browser tabs)
    FullBleed,   // edge to edge; the launcher rounds it (Apple's touch icon)
    Maskable,    // edge to edge with the blocks inside the central circle any launcher mask keeps
};

class AppIconArt {
public:
    // The icon `size` pixels square; an empty Bitmap when size < 1.
    static Bitmap Draw(int size, AppIconShape shape);
    // The part of a maskable icon that every mask keeps: a centred circle of this radius.
    static constexpr float MaskableSafeRadius = 0.4f;   // of the icon's size
};

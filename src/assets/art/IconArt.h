// The white 128 x 128 icons of the menus and the HUD.
#pragma once
#include "engine/render/Bitmap.h"
#include <string_view>

class IconArt {
public:
    static constexpr int Size = 128;
    // The icon of that ArtNames name; an empty Bitmap for a name that is not an icon.
    static Bitmap Draw(std::string_view name);
};

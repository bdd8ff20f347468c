// The game's icon, composed from its own pictures: the board plate with four blocks in the
// default theme's colours, numbered 2, 4, 8 and 16 in the game's digit glyphs.
#pragma once
#include "engine/render/Bitmap.h"

class SdlFonts;

namespace AppIcon {
// A size x size picture. Draws the game's art and digit glyphs first if that was not done yet
// (the fonts must be loaded, TTF initialised).
Bitmap Draw(int size, SdlFonts& fonts);
}

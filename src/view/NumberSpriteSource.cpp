/*
 * Builds a sprite table in the order of ArtNames::DigitChars and turns characters into indices of
 * that same order, so a CharCode result can go straight to Get.
 */
#include "view/NumberSpriteSource.h"
#include "assets/art/ArtNames.h"
#include "engine/render/Sprite.h"

#include <cstddef>

Sprite* NumberSpriteSource::Get(int value) const {
    if (value < 0 || value >= Count()) return nullptr;
    return sprites[static_cast<std::size_t>(value)];
}

int NumberSpriteSource::CharCode(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Starts at 10 because the digits were answered above.
    for (std::size_t i = 10; i < ArtNames::DigitChars.size(); ++i)
        if (ArtNames::DigitChars[i] == c) return static_cast<int>(i);
    return -1;
}

NumberSpriteSource NumberSpriteSource::FromArt() {
    NumberSpriteSource source;
    source.sprites.reserve(ArtNames::DigitChars.size());
    // One entry per character keeps each index in step with DigitChars.
    for (const char c : ArtNames::DigitChars) source.sprites.push_back(Sprites::Get(ArtNames::Digit(c)));
    return source;
}

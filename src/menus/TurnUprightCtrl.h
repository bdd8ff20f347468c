// The notice a phone turned on its side shows instead of a game too narrow to play: it covers
// the whole screen, takes every touch, and goes as soon as the phone is upright again.
#pragma once
#include "engine/Component.h"

class Entity;
class Image;
class Text;

class TurnUprightCtrl : public Component {
public:
    // A portrait column narrower than this many points is too small to play on.
    static constexpr float SmallestColumnPoints = 300;

    // Scene configuration.
    Entity* notice = nullptr;   // hidden while the game can be played
    Image* bg = nullptr;        // the theme's background
    Text* txt = nullptr;        // the theme's text colour

    // A handheld screen wider than tall whose portrait column (9:16 of its height) would be
    // narrower than SmallestColumnPoints; `dpi` as Screen::dpi (160 a point).
    static bool ShouldShow(int width, int height, float dpi, bool handheld);

protected:
    void Update() override;
};

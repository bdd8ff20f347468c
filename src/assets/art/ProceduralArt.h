// The game's pictures, drawn by code at start-up into the Sprites registry (names in ArtNames.h).
#pragma once

class ProceduralArt {
public:
    // Draws and registers every picture once; later calls do nothing. Digit sprites get blank
    // placeholders of their final size unless a backend has already put glyphs there.
    static void RegisterAll();
};

// What a desktop window does beyond showing the game: it opens where it was last closed (when
// that still fits a connected screen), is made larger on a scaled X11 desktop, toggles full
// screen on F11 and Alt+Enter, carries the game's icon and keeps its placement for next time.
#pragma once
#include "engine/render/Bitmap.h"
#include "platform/sdl/WindowPlacement.h"
#include <SDL.h>
#include <filesystem>

class SdlFonts;

class SdlWindowManners {
public:
    // `placementFile` empty: nothing is remembered. `width` x `height` in points, `sizeGiven`
    // when they came from the command line.
    SdlWindowManners(std::filesystem::path placementFile, int width, int height, bool sizeGiven);

    // After SDL_Init, before the window is made: where it opens and with which flags.
    OpenPlacement Plan();
    Uint32 CreateFlags() const;
    // After the window is made.
    void Opened(SDL_Window* window);
    // The game's icon (on any thread): the PNG the build drew beside the fonts, else drawn
    // here, once the art and the digit glyphs are made.
    static Bitmap MakeIcon();
    static Bitmap DrawIcon();
    static void SetIcon(SDL_Window* window, const Bitmap& icon);
    // Keys and window events; true when the event was a full-screen toggle (nothing else to do).
    bool Handle(const SDL_Event& ev, SDL_Window* window);
    void ToggleFullscreen(SDL_Window* window);
    // Before the window is destroyed: writes the placement.
    void Closing(SDL_Window* window);

    // The desktop's integer scale where SDL does not scale by itself (X11): GDK_SCALE.
    static int DesktopScale();

private:
    void TrackWindowed(SDL_Window* window);
    void PutBack(SDL_Window* window);

    std::filesystem::path file;
    int wantedWidth, wantedHeight;
    bool sizeGiven;
    OpenPlacement plan;
    bool placed = false;        // the window manager's first placement has been checked
    WindowPlacement windowed;   // the last windowed rectangle, kept while full screen
};

// The window's picture kept in a texture of its own, so a frame that changes a little need only
// draw again the parts that changed: a window's back buffer holds nothing certain after a
// present, the texture holds the last frame. Such a frame is drawn into it and then copied to
// the window whole; a frame that changes much goes straight to the window, as copying it would
// only add to its cost, and so does a short run of small changes (a chain's link, a block's
// fall): the texture and its copy pay off only once small changes go on (a pulsing button).
#pragma once
#include "engine/render/DrawCommand.h"
#include "engine/render/ShownFrame.h"
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
class SdlDrawer;

class SdlKeptFrame {
public:
    // `patience`: how many small changes in a row are drawn whole before the next ones go
    // through the kept texture.
    explicit SdlKeptFrame(int patience = 20) : patience(patience) {}
    ~SdlKeptFrame();
    SdlKeptFrame(const SdlKeptFrame&) = delete;
    SdlKeptFrame& operator=(const SdlKeptFrame&) = delete;

    // Draws `commands` as the window's next frame (the caller presents), `shown` holding the
    // last one, or the frame whole when `whole`. True when only the changed parts were drawn.
    bool Draw(SDL_Renderer* renderer, SdlDrawer& drawer, const ShownFrame& shown,
              const std::vector<DrawCommand>& commands, bool whole);

    // The steps of Draw, for a caller that draws into the kept texture itself.
    // Makes the kept texture, of the renderer's output size, the target of the draws to come.
    // False when the renderer cannot draw into a texture: draw to the window instead.
    bool Begin(SDL_Renderer* renderer);
    // Whether the texture still holds the last frame: same size, nothing lost since. Only
    // between Begin and End.
    bool HoldsLast() const { return holds; }
    int Width() const { return width; }
    int Height() const { return height; }
    // Puts the frame on the window (the caller presents).
    void End();
    // Its pixels are gone (the renderer's targets were reset): the next frame is drawn whole.
    void Lose();
    // Lets the texture go, before its renderer does.
    void Release();
    // Whether a clip leaves what it keeps of a draw exactly as drawn without it: only then can
    // parts of a frame be drawn over the rest.
    static bool ClipsExactly(SDL_Renderer* renderer);

private:
    bool BeginAt(SDL_Renderer* renderer, int width, int height);

    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool holds = false;     // the texture holds the frame End put on screen
    bool failed = false;    // targets do not work with this renderer: never tried again
    int patience = 0;
    int smallInARow = 0;    // frames in a row that changed a little, drawn whole so far
    std::vector<ShownFrame::Box> changed;   // this frame's changed parts
};

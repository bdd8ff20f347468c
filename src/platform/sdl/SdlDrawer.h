// Draws a RenderList's commands with one SDL renderer: the window's or the headless surface's.
// Sprite pictures live in atlas pages (uploaded again when a sprite's picture changes), texts in
// the text cache; the commands are regrouped by texture and clip, where that leaves the picture
// as it is, so a frame costs a few draw calls rather than one per texture change.
#pragma once
#include "engine/render/DrawCommand.h"
#include "engine/render/ShownFrame.h"
#include "platform/sdl/DrawBatcher.h"
#include "platform/sdl/SdlAtlas.h"
#include "platform/sdl/SdlTextCache.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
class SdlFonts;

class SdlDrawer {
public:
    SdlDrawer(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    // The whole frame; or, with `only`, just the pixels inside those boxes (whole pixels, on the
    // target), each drawn afresh from the clear up, the rest of the target left as it was.
    void Draw(const std::vector<DrawCommand>& commands, const std::vector<ShownFrame::Box>* only = nullptr);
    // From now on a picture's pixels are let go once its texture holds them (those uploaded
    // already at once): the textures are all that is drawn from. Only for a drawer whose
    // pictures nothing else reads again (no second drawer, no pack still being written).
    void ReleasePixelsOnUpload();
    // Draw calls' worth of state runs in the last frame (one per texture or clip change).
    std::size_t LastRunCount() const { return batcher.RunCount(); }

private:
    // A picture's texels inside a texture (an atlas page or its own).
    struct Texture {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 1, height = 1;
        int textureWidth = 1, textureHeight = 1;
        uint32_t version = 0;
        uint16_t clearParts = 0;   // nine-slice parts without a visible texel (bit row * 3 + col)
        SdlAtlas::Slot slot;       // empty: `texture` is the picture's own
    };
    // A part of a command's quad and the part of the texture drawn on it, both as fractions
    // (u right, v down).
    struct Part {
        float u0, v0, u1, v1;
        float s0, t0, s1, t1;
    };
    // A command with what it draws from and where, ready for the batcher.
    struct Resolved {
        const DrawCommand* command = nullptr;
        Texture texture;
        Part textPart{};
        int clip = 0;
        bool drawable = false;
        DrawBatcher::Box bounds;
    };

    const Texture& TextureOf(const Sprite* sprite);
    bool Upload(const Sprite& sprite, Texture& t);
    void FreeTexture(Texture& t);
    Resolved Resolve(const DrawCommand& c);
    DrawBatcher::Box Bounds(const Resolved& r) const;
    int ClipIndex(const DrawCommand& c);
    void SetClip(int clip);
    void DrawResolved(const Resolved& r);
    // How a part's upright screen rectangle is rounded: not at all, to whole pixels at its edges
    // (the parts of a sliced picture), or onto the pixel grid when drawn one texel a pixel (texts).
    enum class Snap { None, Edges, Grid };
    void DrawParts(const DrawCommand& c, const Texture& tex, const Part* parts, int count, Snap snap);
    void DrawSliced(const DrawCommand& c, const Texture& tex);
    void DrawFilled(const DrawCommand& c, const Texture& tex);
    void DrawRadial(const DrawCommand& c, const Texture& tex);
    void DrawLine(const DrawCommand& c);
    Vector2 At(const DrawCommand& c, float u, float v) const;

    SDL_Renderer* renderer;
    SdlAtlas atlas;
    SdlTextCache texts;
    Texture white;
    std::unordered_map<const Sprite*, Texture> textures;
    bool releasePixels = false;
    std::vector<Resolved> resolved;
    struct ClipRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const ClipRect&) const = default;
    };
    std::vector<ClipRect> clips;   // this frame's distinct clip rectangles; clip index = position + 1
    DrawBatcher batcher;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int clipOn = 0;
    // While parts of a frame are drawn: the part, which every clip is cut down to.
    bool limited = false;
    SDL_Rect limit{};
    bool clipEmpty = false;   // the clip on now leaves nothing of the part
};

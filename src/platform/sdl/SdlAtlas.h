// Pictures packed into a few large textures, so that most of a frame draws from one texture and
// the renderer can merge its quads into a handful of draw calls (a texture change costs far more
// than a quad on a software-rasterising GL). Every picture keeps a one-texel border copied from
// its own edge: filtering at its edge reads what it would read from a texture of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

class SdlAtlas {
public:
    // Where a picture went: its texels (border excluded) on a page.
    struct Slot {
        SDL_Texture* texture = nullptr;   // nullptr: the picture did not fit
        int page = -1, shelf = -1;
        int x = 0, y = 0, width = 0, height = 0;
        int pageWidth = 1, pageHeight = 1;
        explicit operator bool() const { return texture != nullptr; }
    };

    // `format`: an SDL 32-bit pixel format, of the pages and of what Add takes. `linear`: filtered
    // when scaled, else nearest texel. Pages are `pageWidth` x `pageHeight`, or smaller where the
    // renderer's textures are; each is made when the last one is full (a page costs its size in
    // start-up time: the driver clears it).
    SdlAtlas(SDL_Renderer* renderer, uint32_t format, bool linear, int pageWidth, int pageHeight, int maxPages);
    ~SdlAtlas();
    SdlAtlas(const SdlAtlas&) = delete;
    SdlAtlas& operator=(const SdlAtlas&) = delete;

    // Copies a picture in: 32-bit pixels in the atlas's format, `pitch` bytes a row. An empty
    // slot when it is too large or every page is full.
    Slot Add(const void* rgba, int width, int height, int pitch);
    // Gives the slot's space back; the texels stay until something else is put there.
    void Remove(const Slot& slot);

private:
    struct Span {
        int x, width;
    };
    struct Shelf {
        int y, height;
        std::vector<Span> free;   // sorted by x, never touching
        int used = 0;             // pictures on the shelf
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int nextY = 0;
        std::vector<Shelf> shelves;
    };

    bool Place(int page, int w, int h, Slot& slot);
    bool OpenPage();
    void Upload(const Slot& slot, const void* rgba, int pitch);

    SDL_Renderer* renderer;
    uint32_t format;
    bool linear;
    int width, height;
    int maxPages;
    std::vector<Page> pages;
    std::vector<uint32_t> staging;   // the picture with its border, reused between uploads
};

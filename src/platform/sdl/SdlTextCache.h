// Rendered texts, kept while they are drawn and dropped a while after. They share atlas pages,
// so a frame's texts draw from one texture; a text too large for a page gets its own.
#pragma once
#include "platform/sdl/SdlAtlas.h"
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class SdlFonts;

class SdlTextCache {
public:
    enum class Align { Left, Center, Right };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, width = 0, height = 0;   // the text's texels in `texture`
        int textureWidth = 1, textureHeight = 1;
        uint64_t lastUsed = 0;
        SdlAtlas::Slot slot;                         // empty: `texture` is the text's own
    };

    SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // White text, wrapped at `wrapWidth` pixels (0: never) and shrunk below `pixels` when it
    // would overflow its box: a word wider than the box, or wrapped lines taller than
    // `boxHeight` (one line always counts as fitting the height). All its lines take the one
    // size found. A `singleLine` text never wraps: it shrinks until it is as narrow as the box.
    // nullptr when nothing can be drawn. The entry stays valid until the end of the frame.
    const Entry* Get(const std::string& text, int pixels, bool bold, int wrapWidth, int boxHeight, Align align,
                     bool singleLine = false);
    // The font size at which `text` fits its box as Get draws it.
    int FitPixels(const std::string& text, int pixels, bool bold, int wrapWidth, int boxHeight, bool singleLine = false);
    // The number of lines Get draws `text` in at that size.
    int LineCount(const std::string& text, int pixels, bool bold, int wrapWidth, bool singleLine = false);
    // Ends a frame: texts not drawn for a few seconds are freed.
    void EndFrame();

private:
    SDL_Surface* Render(const std::string& text, int pixels, bool bold, int wrapWidth, Align align);
    bool Fits(const std::string& text, int pixels, bool bold, int wrapWidth, int boxHeight, bool singleLine);
    bool Store(SDL_Surface* surface, Entry& e);
    void Free(Entry& e);
    void DropUnusedThisFrame();

    SDL_Renderer* renderer;
    SdlFonts& fonts;
    SdlAtlas atlas;
    std::unordered_map<std::string, Entry> entries;
    std::string key;                 // reused so a lookup allocates nothing
    std::vector<uint32_t> pixels;    // a rendered text in the atlas's pixel order
    uint64_t frame = 0;
};

/*
 * Turns strings into white textures and keeps them in a map, so a text drawn again costs a lookup.
 * On a miss, Get steps the font size down until the text fits, renders it to a surface and stores
 * the pixels in a shared atlas page or a texture of its own. Entries are stamped with the frame
 * that last asked for them. EndFrame advances the frame number and sweeps out old entries, while a
 * full atlas evicts sooner, sparing what the current frame has used.
 */
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlFonts.h"
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace {
// Sweeps come every 60 frames and take entries more than 180 frames old, so a text goes 181 to 240
// frames after its last use.
constexpr uint64_t KeepFrames = 180;
constexpr uint64_t SweepEvery = 60;
// Texts are drawn one texel to one pixel, so they keep the nearest texel: a filter would only
// soften a text placed between pixels.
constexpr bool Filtered = false;
constexpr int PageWidth = 1024, PageHeight = 512;
// The font's own pixel order, so a text's texels are the ones its surface had.
constexpr Uint32 PixelFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int MaxPages = 2;
// Shrinking a text to fit stops here, and at two fifths of its size.
constexpr int MinFitPixels = 6;

void AppendInt(std::string& s, int v) {
    char buf[16];
    const int n = SDL_snprintf(buf, sizeof buf, "%d", v);
    s.append(buf, static_cast<std::size_t>(n));
}
}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* r, SdlFonts& f)
    : renderer(r), fonts(f), atlas(r, PixelFormat, Filtered, PageWidth, PageHeight, MaxPages) {}

SdlTextCache::~SdlTextCache() {
    // An entry with a slot points into a page shared with other texts, so its texture is left to
    // the atlas.
    for (auto& [k, e] : entries)
        if (!e.slot) SDL_DestroyTexture(e.texture);
}

const SdlTextCache::Entry* SdlTextCache::Get(const std::string& text, int pixels, bool bold, int wrapWidth, int boxHeight,
                                             Align align, bool singleLine) {
    // "hi", centred on a single line at 24 pixels bold in a 300 by 40 box, gets the key
    // `24b1300x401|hi`. Flags and alignment take one character each, so the numbers cannot run
    // together; the text comes last, so it may hold any character.
    key.clear();
    AppendInt(key, pixels);
    key += bold ? 'b' : 'r';
    key += singleLine ? '1' : 'n';
    AppendInt(key, wrapWidth);
    key += 'x';
    AppendInt(key, boxHeight);
    key += static_cast<char>('0' + static_cast<int>(align));
    key += '|';
    key += text;
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }

    // The key holds the asked size, not the one found here, so a hit skips this search, which may
    // render the text several times.
    const int px = FitPixels(text, pixels, bold, wrapWidth, boxHeight, singleLine);
    SDL_Surface* surface = Render(text, px, bold, singleLine ? 0 : wrapWidth, align);
    if (!surface) return nullptr;
    Entry e;
    e.lastUsed = frame;
    const bool stored = Store(surface, e);
    SDL_FreeSurface(surface);
    if (!stored) return nullptr;
    // An unordered_map does not move its elements when it grows, so pointers handed out earlier
    // this frame stay valid.
    return &entries.emplace(key, e).first->second;
}

int SdlTextCache::FitPixels(const std::string& text, int pixels, bool bold, int wrapWidth, int boxHeight, bool singleLine) {
    // For 40 pixels the floor is 16, and the sizes tried run 40, 38, 36, 34, 32, 30, 29 and on
    // down by one. The floor itself is returned untested, so a text may still overflow there.
    const int smallest = std::max(MinFitPixels, pixels * 2 / 5);
    int px = pixels;
    while (px > smallest && !Fits(text, px, bold, wrapWidth, boxHeight, singleLine))
        px = std::max(smallest, px - std::max(1, px / 16));
    return px;
}

int SdlTextCache::LineCount(const std::string& text, int pixels, bool bold, int wrapWidth, bool singleLine) {
    TTF_Font* font = fonts.Get(bold, pixels);
    if (!font) return 0;
    SDL_Surface* s = Render(text, pixels, bold, singleLine ? 0 : wrapWidth, Align::Left);
    if (!s) return 0;
    // Rounds to the nearest line, as the surface need not be an exact multiple of the line skip:
    // 63 pixels at a skip of 20 give (63 + 10) / 20 = 3.
    const int lines = std::max(1, (s->h + TTF_FontLineSkip(font) / 2) / std::max(1, TTF_FontLineSkip(font)));
    SDL_FreeSurface(s);
    return lines;
}

// Every word within the width, and the lines the wrap makes within the height; a single line
// within the width.
bool SdlTextCache::Fits(const std::string& text, int pixels, bool bold, int wrapWidth, int boxHeight, bool singleLine) {
    if (wrapWidth <= 0) return true;
    TTF_Font* font = fonts.Get(bold, pixels);
    // What cannot be measured counts as fitting, which ends the shrinking in FitPixels.
    if (!font) return true;
    int w = 0, h = 0;
    if (singleLine) return TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 || w <= wrapWidth;
    std::string word;
    // Runs one step past the end, so the last word is measured without a space after it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != '\n') {
            word += text[i];
            continue;
        }
        if (!word.empty() && TTF_SizeUTF8(font, word.c_str(), &w, &h) == 0 && w > wrapWidth) return false;
        word.clear();
    }
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    if (text.find('\n') == std::string::npos && w <= wrapWidth) return true;   // one line
    SDL_Surface* wrapped = Render(text, pixels, bold, wrapWidth, Align::Left);
    if (!wrapped) return true;
    const bool fits = wrapped->h <= std::max(boxHeight, TTF_FontLineSkip(font));
    SDL_FreeSurface(wrapped);
    return fits;
}

SDL_Surface* SdlTextCache::Render(const std::string& text, int pixels, bool bold, int wrapWidth, Align align) {
    TTF_Font* font = fonts.Get(bold, pixels);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    const bool oneLine = text.find('\n') == std::string::npos && (wrapWidth <= 0 || w <= wrapWidth);
    if (oneLine) return TTF_RenderUTF8_Blended(font, text.c_str(), white);
    // The alignment is state of the font, which other texts share, so it is set before each
    // wrapped render.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
}

// Into the atlas if it fits (making room from texts not drawn this frame), else a texture of
// its own.
bool SdlTextCache::Store(SDL_Surface* surface, Entry& e) {
    e.width = surface->w;
    e.height = surface->h;
    pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    const bool converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                                             PixelFormat, pixels.data(), surface->w * 4) == 0;
    if (converted) {
        e.slot = atlas.Add(pixels.data(), surface->w, surface->h, surface->w * 4);
        if (!e.slot) {
            // Entries stamped with this frame stay, since the caller may still hold pointers to
            // them. The new entry is not in the map yet, so it cannot be dropped either.
            DropUnusedThisFrame();
            e.slot = atlas.Add(pixels.data(), surface->w, surface->h, surface->w * 4);
        }
    }
    if (e.slot) {
        e.texture = e.slot.texture;
        e.x = e.slot.x;
        e.y = e.slot.y;
        e.textureWidth = e.slot.pageWidth;
        e.textureHeight = e.slot.pageHeight;
        return true;
    }
    e.texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!e.texture) return false;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.x = e.y = 0;
    e.textureWidth = e.width;
    e.textureHeight = e.height;
    return true;
}

void SdlTextCache::Free(Entry& e) {
    // The entry keeps its stale slot, so callers must erase it at once or it would be freed twice.
    if (e.slot) atlas.Remove(e.slot);
    else SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
}

void SdlTextCache::DropUnusedThisFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.lastUsed != frame) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextCache::EndFrame() {
    ++frame;
    if (frame % SweepEvery != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > KeepFrames) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

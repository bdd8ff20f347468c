#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlFonts.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <string_view>

namespace {
constexpr uint64_t KeepFrames = 180;
constexpr uint64_t SweepEvery = 60;

void AppendInt(std::string& s, int v) {
    char buf[16];
    const int n = SDL_snprintf(buf, sizeof buf, "%d", v);
    s.append(buf, static_cast<std::size_t>(n));
}
}

SdlTextCache::~SdlTextCache() {
    for (auto& [k, e] : entries) SDL_DestroyTexture(e.texture);
}

const SdlTextCache::Entry* SdlTextCache::Get(const std::string& text, int pixels, bool bold, int wrapWidth, Align align) {
    key.clear();
    AppendInt(key, pixels);
    key += bold ? 'b' : 'r';
    AppendInt(key, wrapWidth);
    key += static_cast<char>('0' + static_cast<int>(align));
    key += '|';
    key += text;
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }

    TTF_Font* font = fonts.Get(bold, pixels);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    const bool oneLine = text.find('\n') == std::string::npos && (wrapWidth <= 0 || w <= wrapWidth);
    SDL_Surface* surface = nullptr;
    if (oneLine) {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    } else {
        TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    Entry e{texture, surface->w, surface->h, frame};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &entries.emplace(key, e).first->second;
}

void SdlTextCache::EndFrame() {
    ++frame;
    if (frame % SweepEvery != 0) return;
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > KeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

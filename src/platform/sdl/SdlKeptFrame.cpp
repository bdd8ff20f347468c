#include "platform/sdl/SdlKeptFrame.h"
#include "os/Log.h"
#include "platform/sdl/SdlDrawer.h"
#include <SDL.h>
#include <string>
#include <string_view>

SdlKeptFrame::~SdlKeptFrame() { Release(); }

// A GPU renderer clips by cutting pixels away (a scissor): what is left of a picture is drawn
// exactly as without the clip. The software renderer clips a scaled picture by scaling a cut
// part of it, which samples a hair off at the clip's edge; parts drawn there would not match
// the frame around them.
bool SdlKeptFrame::ClipsExactly(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    return std::string_view(info.name) != "software";
}

void SdlKeptFrame::Release() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    holds = false;
}

void SdlKeptFrame::Lose() { holds = false; }

bool SdlKeptFrame::Draw(SDL_Renderer* r, SdlDrawer& drawer, const ShownFrame& shown,
                        const std::vector<DrawCommand>& commands, bool whole) {
    int w = 0, h = 0;
    if (r) SDL_SetRenderTarget(r, nullptr);
    const bool little = !whole && !failed && r && SDL_GetRendererOutputSize(r, &w, &h) == 0 &&
                        shown.Changed(commands, w, h, changed);
    smallInARow = little ? smallInARow + 1 : 0;
    if (!little || smallInARow <= patience || !BeginAt(r, w, h)) {
        holds = false;   // the window shows what the texture does not hold
        drawer.Draw(commands);
        return false;
    }
    // The first frame of a run of small changes fills the texture whole; the next ones draw parts.
    const bool parts = holds;
    drawer.Draw(commands, parts ? &changed : nullptr);
    End();
    return parts;
}

bool SdlKeptFrame::Begin(SDL_Renderer* r) {
    if (failed || !r) return false;
    int w = 0, h = 0;
    SDL_SetRenderTarget(r, nullptr);
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return false;
    return BeginAt(r, w, h);
}

// `w` × `h`: the window's output size, read with the window as the target.
bool SdlKeptFrame::BeginAt(SDL_Renderer* r, int w, int h) {
    if (failed || !r || w <= 0 || h <= 0) return false;
    if (renderer != r) {
        Release();
        renderer = r;
    }
    if (!texture || w != width || h != height) {
        Release();
        if (!SDL_RenderTargetSupported(renderer) || !ClipsExactly(renderer)) {
            failed = true;
            return false;
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture) {
            Log::Warning(std::string("Drawing every frame whole: no texture to keep the frame in (") + SDL_GetError() + ")");
            failed = true;
            return false;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        width = w;
        height = h;
    }
    if (SDL_SetRenderTarget(renderer, texture) != 0) {
        Log::Warning(std::string("Drawing every frame whole: the kept frame cannot be drawn into (") + SDL_GetError() + ")");
        Release();
        failed = true;
        return false;
    }
    return true;
}

void SdlKeptFrame::End() {
    if (!texture) return;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    holds = true;
}

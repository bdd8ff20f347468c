// tessavoy-assets FILE: makes the game's art, digit glyphs and sounds once, at build time, and
// writes them as the asset pack a window reads at start instead of making them again.
#include "assets/sound/SoundSynth.h"
#include "platform/sdl/SdlAssets.h"
#include "platform/sdl/SdlFonts.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessavoy-assets FILE\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tessavoy-assets: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    {
        SdlFonts fonts;
        std::string error;
        if (!fonts.Load(error)) {
            std::fprintf(stderr, "tessavoy-assets: %s\n", error.c_str());
            status = 1;
        } else {
            SdlAssets::MakeSprites(fonts);
            if (!SdlAssets::WriteOrFail(argv[1], SoundSynth::MakeAll(), error)) {
                std::fprintf(stderr, "tessavoy-assets: %s\n", error.c_str());
                status = 1;
            }
        }
    }
    TTF_Quit();
    return status;
}

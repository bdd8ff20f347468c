// tessavoy-icon SIZE OUT.png: draws the game's icon at SIZE x SIZE pixels from its own art and
// fonts. The build makes the desktop icons with it; the browser build its app icons.
#include "platform/sdl/AppIcon.h"
#include "platform/sdl/SdlFonts.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <charconv>
#include <cstdio>
#include <string>

namespace {
// Exit status 2 means bad arguments; a failure to load, draw or write gives 1.
int Usage() {
    std::fputs("usage: tessavoy-icon SIZE OUT.png   (SIZE from 16 to 4096 pixels)\n", stderr);
    return 2;
}

// The surface borrows the bitmap's pixels instead of copying them, so b must outlive it, and
// freeing it leaves them alone. The const_cast only satisfies SDL's signature. Rows are width * 4
// bytes, in R, G, B, A byte order on any platform.
bool SavePng(const Bitmap& b, const std::string& path, std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(b.rgba.data()), b.width, b.height, 32,
                                                        b.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string sizeArg = argv[1], out = argv[2];
    int size = 0;
    // The end check refuses trailing text: "64px" parses as 64 but stops at the p. A number too
    // large for int comes back as an error in ec.
    const auto [end, ec] = std::from_chars(sizeArg.data(), sizeArg.data() + sizeArg.size(), size);
    if (ec != std::errc() || end != sizeArg.data() + sizeArg.size() || size < 16 || size > 4096) return Usage();
    // At least one character must precede ".png"; the length test comes first so that size() - 4
    // cannot wrap.
    if (out.size() < 5 || out.substr(out.size() - 4) != ".png") return Usage();

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tessavoy-icon: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    {
        // The inner scope destroys the fonts before TTF_Quit shuts the library down.
        SdlFonts fonts;
        std::string error;
        if (!fonts.Load(error)) {
            std::fprintf(stderr, "tessavoy-icon: %s\n", error.c_str());
            status = 1;
        } else if (!SavePng(AppIcon::Draw(size, fonts), out, error)) {
            std::fprintf(stderr, "tessavoy-icon: cannot write %s: %s\n", out.c_str(), error.c_str());
            status = 1;
        }
    }
    TTF_Quit();
    return status;
}

// tessavoy-icon: writes the app's icon as a PNG, drawn by the game's own art code with the
// game's font for the digits. Build steps call it for the web app's and the desktop's icons.
//   tessavoy-icon SIZE OUT.png [--shape rounded|full|maskable]
//   tessavoy-icon --colours     the icon's background and text colours, for pages and manifests
#include "engine/render/Bitmap.h"
#include "platform/sdl/SdlFonts.h"
#include "assets/art/AppIconArt.h"
#include "assets/art/ProceduralArt.h"
#include "theme/ThemeTable.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int MaxSize = 4096;

// Returns the exit status for a wrong command line, 2, so that main can return the call itself;
// failures while drawing or writing give 1.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "tessavoy-icon: %s\nusage: tessavoy-icon SIZE OUT.png [--shape rounded|full|maskable]\n"
                         "       tessavoy-icon --colours\n", problem.c_str());
    return 2;
}

// An unknown name leaves `shape` untouched and returns false.
bool ParseShape(std::string_view text, AppIconShape& shape) {
    if (text == "rounded") shape = AppIconShape::Rounded;
    else if (text == "full") shape = AppIconShape::FullBleed;
    else if (text == "maskable") shape = AppIconShape::Maskable;
    else return false;
    return true;
}

bool SavePng(const Bitmap& img, const std::string& path) {
    // The surface borrows the bitmap's pixels instead of copying them, so `img` must outlive it,
    // and freeing the surface leaves them alone. The cast is there because SDL takes a non-const
    // pointer; saving only reads. A row is width * 4 bytes, one byte for each of the four
    // channels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::string Hex(Color c) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, printed as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    // Room for the hash sign, six digits and the closing zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// The first theme's page colours, one "name #rrggbb" a line.
int PrintColours() {
    const Theme theme = ThemeTable::Build().front();
    std::printf("background %s\ntext %s\n", Hex(theme.bgColor).c_str(), Hex(theme.uiTxtColor).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--colours") return PrintColours();
    // The program's name counts too: 3 is a size and a file, 5 adds --shape and its value.
    if (argc != 3 && argc != 5) return Usage("expected a size and an output file");
    const std::string_view sizeText = argv[1];
    int size = 0;
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // from_chars stops at the first character that is no digit, so comparing `end` with the end of
    // the text is what refuses "64px". A number too large for int is reported through `ec`.
    if (ec != std::errc{} || end != sizeText.data() + sizeText.size() || size < 16 || size > MaxSize)
        return Usage("SIZE must be a whole number of pixels from 16 to " + std::to_string(MaxSize) + ", not '" + std::string(sizeText) + "'");
    AppIconShape shape = AppIconShape::Rounded;
    // With five arguments argv[3] and argv[4] exist, so both the test and the message can read
    // them.
    if (argc == 5 && (std::string_view(argv[3]) != "--shape" || !ParseShape(argv[4], shape)))
        return Usage(std::string("unknown option: ") + argv[3] + " " + argv[4]);

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tessavoy-icon: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    // Failures from here on set the status instead of returning, so that the shutdown calls below
    // still run.
    int status = 0;
    {
        // The inner block destroys the fonts before TTF_Quit, since SDL_ttf wants fonts closed
        // while it is still running.
        SdlFonts fonts;
        std::string error;
        if (!fonts.Load(error)) {
            std::fprintf(stderr, "tessavoy-icon: %s\n", error.c_str());
            status = 1;
        } else {
            fonts.MakeDigitSprites();
            ProceduralArt::RegisterAll();
            if (!SavePng(AppIconArt::Draw(size, shape), argv[2])) {
                std::fprintf(stderr, "tessavoy-icon: cannot write %s: %s\n", argv[2], SDL_GetError());
                status = 1;
            }
        }
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}

/*
 * Maps the regular and bold font files into memory, opens them at requested pixel sizes, and
 * renders digit characters into fixed-size sprite bitmaps. Load has to succeed before Get can
 * return a font, since each font is opened directly on the mapped bytes. Get keeps opened fonts in
 * a cache keyed by weight and size, and MakeDigitSprites goes through that same cache to measure
 * and draw its glyphs.
 */
#include "platform/sdl/SdlFonts.h"
#include "assets/art/ArtNames.h"
#include "engine/render/Sprite.h"
#include "os/Log.h"
#include "platform/sdl/AssetDir.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* RegularFile = "DejaVuSans.ttf";
constexpr const char* BoldFile = "DejaVuSans-Bold.ttf";
constexpr std::size_t MaxOpenFonts = 24;

}  // namespace

// Fonts are closed here, before the members are destroyed, because open fonts still read from the
// mappings that `regular` and `bold` release.
SdlFonts::~SdlFonts() { CloseAll(); }

SdlFonts::MappedFile::~MappedFile() { Unmap(); }

void SdlFonts::MappedFile::Unmap() {
    if (data) munmap(const_cast<unsigned char*>(data), size);
    data = nullptr;
    size = 0;
}

bool SdlFonts::MappedFile::Map(const std::string& path) {
    Unmap();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    void* p = MAP_FAILED;
    // A zero-length mmap fails, so an empty file is skipped and `p` stays MAP_FAILED, giving the
    // same false result as a failed mapping.
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);   // the mapping keeps the file
    if (p == MAP_FAILED) return false;
    data = static_cast<const unsigned char*>(p);
    size = static_cast<std::size_t>(st.st_size);
    return true;
}

void SdlFonts::CloseAll() {
    // Once SDL_ttf has shut down its fonts can no longer be closed, so then the entries are only
    // dropped.
    if (TTF_WasInit())
        for (auto& [key, font] : open) TTF_CloseFont(font);
    open.clear();
}

bool SdlFonts::Load(std::string& error) {
    std::string tried;
    const std::string dir = AssetDir::Find(RegularFile, &tried).string();
    if (dir.empty()) {
        error = std::string("font ") + RegularFile + " not found (looked in " + tried + "; set " +
                AssetDir::EnvOverride + " to the folder that holds it)";
        return false;
    }
    const std::filesystem::path base(dir);
    if (!regular.Map((base / RegularFile).string()) || !bold.Map((base / BoldFile).string())) {
        error = "cannot read the fonts in " + dir;
        return false;
    }
    return true;
}

TTF_Font* SdlFonts::Get(bool wantBold, int pixels) {
    // Clamping comes before the key is built, so sizes 2 and 4 share one cache entry.
    pixels = std::clamp(pixels, 4, 1024);
    const auto key = std::make_pair(wantBold, pixels);
    if (auto it = open.find(key); it != open.end()) return it->second;
    // This closes every cached font, so a pointer from an earlier Get may dangle after the next
    // call; use it before asking for another size.
    if (open.size() >= MaxOpenFonts) CloseAll();   // sizes come and go with tweens; start afresh
    const MappedFile& file = wantBold ? bold : regular;
    if (!file.data) return nullptr;
    // The stream reads the mapping in place without copying it. The 1 passed to TTF_OpenFontRW
    // hands the stream to SDL_ttf, which frees it along with the font.
    SDL_RWops* rw = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!font) {
        Log::Error(std::string("cannot open the font: ") + TTF_GetError());
        return nullptr;
    }
    open.emplace(key, font);
    return font;
}

// Each glyph's ink is centred in the digit cell. The size is chosen so a "0" fills most of the
// cell's width, leaving a small gap between neighbours; wider letters are drawn smaller.
void SdlFonts::MakeDigitSprites() {
    constexpr int cellW = ArtNames::DigitPixelWidth, cellH = ArtNames::DigitPixelHeight;
    constexpr int zeroInk = cellW * 7 / 8, widest = cellW - 6, probe = 100;
    auto inkWidth = [&](TTF_Font* f, char ch) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (!f || TTF_GlyphMetrics(f, static_cast<Uint16>(ch), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
        return maxx - minx;
    };
    const int zero = inkWidth(Get(true, probe), '0');
    if (zero <= 0) return;
    // Ink width grows roughly in proportion to font size, so one probe is enough: if "0" were 70
    // wide at size 100 and zeroInk were 84, baseSize would be 120.
    const int baseSize = probe * zeroInk / zero;
    for (char ch : ArtNames::DigitChars) {
        const int ink = inkWidth(Get(true, baseSize), ch);
        if (ink <= 0) continue;
        // Scales down only characters too wide for the cell: with baseSize 120, widest 90 and ink
        // 100, the size becomes 108. The font is fetched anew because the size may differ from the
        // measured one.
        TTF_Font* font = Get(true, ink > widest ? baseSize * widest / ink : baseSize);
        if (!font) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics(font, static_cast<Uint16>(ch), &minx, &maxx, &miny, &maxy, &advance);
        SDL_Surface* glyph = TTF_RenderGlyph_Blended(font, static_cast<Uint16>(ch), SDL_Color{255, 255, 255, 255});
        if (!glyph) continue;
        // A fixed pixel format puts alpha in the top byte of each 32-bit value, which the copy
        // loop relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (!rgba) continue;

        // The glyph surface starts at the pen position and the font's ascent line.
        const int ascent = TTF_FontAscent(font);
        // Moves the ink, not the surface, to the middle: with cellW 96, minx 5 and maxx 75, dx is
        // 13 - 5 = 8, leaving 13 columns free on both sides. Below, ascent - maxy is the ink's top
        // row, so dy does the same vertically.
        const int dx = (cellW - (maxx - minx)) / 2 - minx;
        const int dy = (cellH - (maxy - miny)) / 2 - (ascent - maxy);
        auto bitmap = std::make_shared<Bitmap>(cellW, cellH);
        // White where transparent too, so filtering never darkens the glyph's edge.
        for (std::size_t i = 0; i < bitmap->rgba.size(); i += 4) bitmap->rgba[i] = bitmap->rgba[i + 1] = bitmap->rgba[i + 2] = 255;
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const int ty = y + dy;
            if (ty < 0 || ty >= cellH) continue;
            // The pitch is in bytes and may include padding, so rows are stepped through a byte
            // pointer before the cast.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
            for (int x = 0; x < rgba->w; ++x) {
                const int tx = x + dx;
                if (tx < 0 || tx >= cellW) continue;
                // Only coverage is copied, as the colour is already white; texels falling outside
                // the cell were skipped above.
                bitmap->Pixel(tx, ty)[3] = static_cast<uint8_t>(row[x] >> 24);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);

        Sprite s;
        s.name = ArtNames::Digit(ch);
        s.image = bitmap;
        s.pixelWidth = cellW;
        s.pixelHeight = cellH;
        s.pixelsPerUnit = ArtNames::DigitPixelsPerUnit;
        Sprites::Add(std::move(s));
    }
}

// The game's font (DejaVu Sans, regular and bold) at any pixel size, found in the assets folder,
// and the digit sprites drawn from it.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

class SdlFonts {
public:
    SdlFonts() = default;
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Reads both font files; false with `error` set when either is missing or unreadable.
    bool Load(std::string& error);
    // The font at that size, opened on first use; nullptr if it cannot be opened.
    TTF_Font* Get(bool bold, int pixels);
    // Replaces the digit sprites' placeholder pictures with glyphs of the bold font.
    void MakeDigitSprites();

private:
    // A .ttf file mapped read-only: FreeType reads the few tables and glyphs the game uses, so
    // only those pages are ever loaded, and they are the page cache's, not the heap's.
    struct MappedFile {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        MappedFile() = default;
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(const MappedFile&) = delete;
        ~MappedFile();
        bool Map(const std::string& path);
        void Unmap();
    };
    void CloseAll();
    MappedFile regular, bold;   // kept for the fonts' lifetime
    std::map<std::pair<bool, int>, TTF_Font*> open;
};

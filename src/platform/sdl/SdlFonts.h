// The game's font (DejaVu Sans, regular and bold) at any pixel size, found in the assets folder,
// and the digit sprites drawn from it.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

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
    void CloseAll();
    std::vector<unsigned char> regular, bold;   // the .ttf files, kept for the fonts' lifetime
    std::map<std::pair<bool, int>, TTF_Font*> open;
};

// The window's size, place and full-screen state between runs: the file in the data folder,
// and the choice of where a new window opens given the screens connected now.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;   // the windowed rectangle, in screen coordinates
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int rx, int ry, int rw, int rh) const {
        return rx >= x && ry >= y && rx + rw <= x + width && ry + rh <= y + height;
    }
};

// Where and how a window opens. `centred`: no position of its own (the first screen's centre).
struct OpenPlacement {
    bool centred = true;
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    bool operator==(const OpenPlacement&) const = default;
};

namespace WindowPlacementFile {
// The saved placement; nothing for a missing file, and nothing with `warning` set for one
// that cannot be read or makes no sense (it is simply written afresh at the next exit).
std::optional<WindowPlacement> Load(const std::filesystem::path& file, std::string& warning);
// Writes through a temporary file and a rename, so a crash never leaves half a file.
bool Save(const std::filesystem::path& file, const WindowPlacement& placement, std::string& error);
}

// The saved rectangle when it lies wholly on one of `screens`; else the wanted size, made
// smaller (same aspect) if it does not fit the first screen, centred. A saved size is only
// used with its position; `sizeGiven` (the command line's --size) keeps the wanted size and
// takes the saved position only if the window fits there. Full screen comes back either way.
OpenPlacement ChooseOpenPlacement(const std::optional<WindowPlacement>& saved, const std::vector<ScreenRect>& screens,
                                  int wantedWidth, int wantedHeight, bool sizeGiven);

/*
 * Keeps the window's rectangle and full-screen flag as a small JSON object and works out where the
 * next window opens. Load yields either a placement whose numbers have all been checked or
 * nothing, and Save writes the same five members that Load looks for. ChooseOpenPlacement touches
 * no file: it tests the loaded rectangle against the connected screens and falls back to the
 * wanted size.
 */
#include "platform/sdl/WindowPlacement.h"
#include "os/Json.h"
#include "store/AtomicFile.h"
#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr int MaxExtent = 1 << 16;   // no screen is that large; beyond it a file is damaged
}

std::optional<WindowPlacement> WindowPlacementFile::Load(const fs::path& file, std::string& warning) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file);
    // With exceptions turned off, broken text gives a discarded value, which the object check
    // below turns into a warning.
    const Json j = Json::parse(in, nullptr, false);
    auto bad = [&](const std::string& why) {
        warning = file.string() + ": " + why + "; the window opens at its default place";
        return std::nullopt;
    };
    if (!in && !in.eof()) return bad("cannot be read");
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    WindowPlacement p;
    for (auto [key, field] : {std::pair{"x", &p.x}, {"y", &p.y}, {"width", &p.width}, {"height", &p.height}}) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) return bad(std::string("member ") + key + " is not an integer");
        // Fetched as long long so that 4294967297, say, fails the range check instead of being
        // narrowed to 1 first.
        const auto v = it->get<long long>();
        if (v < -MaxExtent || v > MaxExtent) return bad(std::string("member ") + key + " is out of range");
        *field = static_cast<int>(v);
    }
    if (p.width <= 0 || p.height <= 0) return bad("the size is not positive");
    // This member is optional: without it the flag stays false, but a value of another type
    // rejects the whole file.
    if (const auto it = j.find("fullscreen"); it != j.end()) {
        if (!it->is_boolean()) return bad("member fullscreen is not true or false");
        p.fullscreen = it->get<bool>();
    }
    return p;
}

bool WindowPlacementFile::Save(const fs::path& file, const WindowPlacement& p, std::string& error) {
    const Json j = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    return AtomicFile::Write(file, j.dump() + "\n", error);
}

OpenPlacement ChooseOpenPlacement(const std::optional<WindowPlacement>& saved, const std::vector<ScreenRect>& screens,
                                  int wantedWidth, int wantedHeight, bool sizeGiven) {
    OpenPlacement out;
    out.width = wantedWidth;
    out.height = wantedHeight;
    if (saved) {
        // Set before the search, so full screen survives when no screen holds the rectangle.
        out.fullscreen = saved->fullscreen;
        const int w = sizeGiven ? wantedWidth : saved->width, h = sizeGiven ? wantedHeight : saved->height;
        // A rectangle that straddles two screens lies wholly on neither, so it falls through to
        // the centred default.
        for (const ScreenRect& s : screens)
            if (s.Contains(saved->x, saved->y, w, h)) {
                out.centred = false;
                out.x = saved->x;
                out.y = saved->y;
                out.width = w;
                out.height = h;
                return out;
            }
    }
    // A default that the first screen cannot hold shrinks to fit it, keeping the aspect.
    if (!screens.empty() && !sizeGiven) {
        const ScreenRect& s = screens.front();
        // The casts avoid integer division, which would cut the ratios to whole numbers. A wanted
        // 1600x1000 on an 800x600 screen gives min(1, 0.5, 0.6) = 0.5, so 800x500.
        const double k = std::min({1.0, static_cast<double>(s.width) / out.width, static_cast<double>(s.height) / out.height});
        if (k < 1) {
            out.width = std::max(1, static_cast<int>(out.width * k));
            out.height = std::max(1, static_cast<int>(out.height * k));
        }
    }
    return out;
}

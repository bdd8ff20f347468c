/*
 * Looks after a desktop window from before it opens until it closes. Plan loads the saved
 * placement and chooses where to open; CreateFlags, Opened and PutBack all read that plan, so it
 * must come first. While the window lives, Handle toggles full screen and records the last
 * ordinary rectangle, which leaving full screen restores and Closing writes to the file. The icon
 * functions are static and share none of this state.
 */
#include "platform/sdl/SdlWindowManners.h"
#include "assets/art/AppIconArt.h"
#include "os/Log.h"
#include "platform/sdl/AssetDir.h"
#include <SDL_image.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int IconPixels = 128;   // the build draws window-icon.png at this size
constexpr const char* IconFile = "window-icon.png";
constexpr int MaxScale = 8;

// The desktop full-screen flag includes this bit, so the test covers both kinds of full screen.
bool IsFullscreen(SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0; }

std::vector<ScreenRect> ConnectedScreens() {
    std::vector<ScreenRect> out;
    const int n = SDL_GetNumVideoDisplays();
    // SDL reports a failure as a negative count, which leaves the list empty.
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}
}  // namespace

SdlWindowManners::SdlWindowManners(std::filesystem::path placementFile, int width, int height, bool given)
    : file(std::move(placementFile)), wantedWidth(width), wantedHeight(height), sizeGiven(given) {}

int SdlWindowManners::DesktopScale() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return 1;   // Wayland and others scale by themselves
    const char* env = std::getenv("GDK_SCALE");
    if (!env || !*env) return 1;
    char* end = nullptr;
    const long v = std::strtol(env, &end, 10);
    // The whole value must be a number from 1 to 8: "2" gives 2, while "1.5", "2x" and "9" all
    // give 1.
    return *end == '\0' && v >= 1 && v <= MaxScale ? static_cast<int>(v) : 1;
}

OpenPlacement SdlWindowManners::Plan() {
    std::optional<WindowPlacement> saved;
    if (!file.empty()) {
        std::string warning;
        saved = WindowPlacementFile::Load(file, warning);
        if (!warning.empty()) Log::Warning(warning);
    }
    const int scale = DesktopScale();
    // The wanted size is scaled, so 540 by 960 becomes 1080 by 1920 at scale 2; the saved
    // placement is passed as it was loaded.
    plan = ChooseOpenPlacement(saved, ConnectedScreens(), wantedWidth * scale, wantedHeight * scale, sizeGiven);
    if (saved && plan.centred) Log::Info("Window: the saved place no longer fits a screen; opening centred");
    // Gives a window that opens full screen a rectangle to return to, before any windowed one has
    // been seen.
    windowed = {plan.x, plan.y, plan.width, plan.height, false};
    return plan;
}

Uint32 SdlWindowManners::CreateFlags() const { return plan.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0; }

void SdlWindowManners::Opened(SDL_Window* window) {
    if (!plan.fullscreen) TrackWindowed(window);
}

// Drawing the icon costs a tenth of a second of supersampling; reading the build's copy, a
// millisecond. Only a file of the expected size is taken, so a stale or foreign one is redrawn.
Bitmap SdlWindowManners::MakeIcon() {
    const std::filesystem::path dir = AssetDir::Find(IconFile);
    SDL_Surface* loaded = dir.empty() ? nullptr : IMG_Load((dir / IconFile).string().c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    // A null surface here stands for a missing file, a failed load or a failed conversion; all of
    // them end in drawing the icon.
    if (!rgba || rgba->w != IconPixels || rgba->h != IconPixels) {
        if (rgba) SDL_FreeSurface(rgba);
        return DrawIcon();
    }
    Bitmap icon(rgba->w, rgba->h);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because SDL may pad its rows, while the bitmap's are packed at 128 * 4 =
    // 512 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(icon.rgba.data() + static_cast<std::size_t>(y) * icon.width * 4, pixels + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(icon.width) * 4);
    SDL_FreeSurface(rgba);
    return icon;
}

Bitmap SdlWindowManners::DrawIcon() { return AppIconArt::Draw(IconPixels, AppIconShape::Rounded); }

void SdlWindowManners::SetIcon(SDL_Window* window, const Bitmap& icon) {
    if (icon.width <= 0) return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

void SdlWindowManners::TrackWindowed(SDL_Window* window) {
    // The rectangle of a full-screen, maximised or minimised window is not one to restore, so the
    // last ordinary one is kept.
    if (IsFullscreen(window) || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.width, &windowed.height);
}

// A window manager that decorates the window may put it a frame's width off the asked place;
// the first move it makes is answered by putting the window where it was asked to be.
void SdlWindowManners::PutBack(SDL_Window* window) {
    if (placed || plan.centred || IsFullscreen(window)) return;
    // Set before the window is moved, because that move can raise another moved event; later
    // moves, such as the player's own, are then left alone.
    placed = true;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    if (x == plan.x && y == plan.y) return;
    SDL_SetWindowPosition(window, plan.x, plan.y);
    Log::Info("Window: put back at " + std::to_string(plan.x) + "," + std::to_string(plan.y) + " (placed at " +
              std::to_string(x) + "," + std::to_string(y) + ")");
}

void SdlWindowManners::ToggleFullscreen(SDL_Window* window) {
    if (!IsFullscreen(window)) {
        // Must come before the switch, after which SDL reports the full-screen rectangle.
        TrackWindowed(window);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning(std::string("cannot go full screen: ") + SDL_GetError());
        else
            Log::Info("Window: full screen");
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    // Back where it was, also where the window manager would not put it back by itself.
    if (windowed.width > 0 && windowed.height > 0) {
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
    Log::Info("Window: windowed");
}

bool SdlWindowManners::Handle(const SDL_Event& ev, SDL_Window* window) {
    if (!window) return false;
    // Key repeats are ignored, or holding F11 would flip the window back and forth.
    if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
        const SDL_Keycode k = ev.key.keysym.sym;
        const bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT);
        if (k == SDLK_F11 || altEnter) {
            ToggleFullscreen(window);
            return true;
        }
    }
    if (ev.type == SDL_WINDOWEVENT &&
        (ev.window.event == SDL_WINDOWEVENT_MOVED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        // Putting the window back comes first, so that the rectangle recorded next is not the one
        // the window manager chose.
        if (ev.window.event == SDL_WINDOWEVENT_MOVED) PutBack(window);
        TrackWindowed(window);
    }
    // Moves and resizes are noted but not consumed, so the caller still handles them.
    return false;
}

void SdlWindowManners::Closing(SDL_Window* window) {
    if (file.empty() || !window) return;
    TrackWindowed(window);
    WindowPlacement p = windowed;
    // The rectangle stays the windowed one even when closing in full screen; the flag is saved
    // beside it, so the next run has both.
    p.fullscreen = IsFullscreen(window);
    // An empty rectangle is not written, which leaves an earlier file as it was.
    if (p.width <= 0 || p.height <= 0) return;
    std::string error;
    if (!WindowPlacementFile::Save(file, p, error)) Log::Warning("Window placement not kept: " + error);
}

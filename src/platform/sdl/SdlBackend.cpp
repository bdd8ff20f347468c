#include "platform/sdl/SdlBackend.h"
#include "assets/sound/SoundSynth.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShownFrame.h"
#include "store/AtomicFile.h"
#include "os/Log.h"
#include "os/OpenUrl.h"
#include "platform/sdl/SdlAssets.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlControls.h"
#include "platform/sdl/DesktopMotion.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlKeptFrame.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlWindowManners.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <future>
#include <thread>
#include <utility>

struct SdlBackend::State {
    bool headless = true;
    bool keepPixels = false;
    bool sdlUp = false, ttfUp = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlWindowManners> manners;
    std::unique_ptr<SdlControls> controls;   // keys and game controllers
    SDL_Surface* surface = nullptr;        // headless target
    SDL_Renderer* renderer = nullptr;
    SdlFonts fonts;
    std::unique_ptr<SdlDrawer> drawer;
    SdlKeptFrame kept;                        // the window's last frame, for drawing only what changed
    std::unique_ptr<SdlAudio> audio;
    std::vector<SoundClip> clips;   // read or made during Init, handed to the mixer by FinishStartUp
    bool startUpFinished = false;
    RenderList list;
    ShownFrame shown;          // what the window shows now
    bool redraw = true;        // the next Render draws whatever the list holds
    uint64_t presents = 0;
    bool input = false;        // the last pump saw something to handle at once
    double refreshInterval = 0;   // 0: not asked yet

    // Screenshots of a windowed game are drawn again, by the same drawer code, onto a
    // software surface: a window's back buffer cannot be read after it was shown.
    SDL_Surface* shotSurface = nullptr;
    SDL_Renderer* shotRenderer = nullptr;
    std::unique_ptr<SdlDrawer> shotDrawer;
    Engine* lastEngine = nullptr;

    SDL_FingerID finger = 0;
    bool fingerDown = false;
    bool paused = false;
    int drawW = 0, drawH = 0;
    // Last, so that it ends first: it writes into the members above.
    std::jthread maker;
};

namespace {
constexpr int UnknownRefreshHz = 60;
}

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Fail(const std::string& what) {
    lastError = what;
    Log::Error(what);
    Shutdown();
    return false;
}

bool SdlBackend::Init(const SdlOptions& options) {
    Shutdown();
    state = std::make_unique<State>();
    state->headless = options.headless;
    state->keepPixels = options.keepPixels;
    if (options.width <= 0 || options.height <= 0) return Fail("bad screen size");
    if (TTF_Init() != 0) return Fail(std::string("TTF_Init: ") + TTF_GetError());
    state->ttfUp = true;
    std::string error;
    if (!state->fonts.Load(error)) return Fail(error);
    // SDL starts while the process has a single thread (see SdlOptions::sdlStarted).
    if (!StartSdl(options, error)) return Fail(error);
    if (options.sdlStarted) options.sdlStarted();

    // A window reads the assets a start made before (no thread for what is on disk). Else
    // the pictures and the digit glyphs, pure computation, are made on a second thread while
    // SDL opens the window and sets up the renderer, which is most of the start-up. The same
    // thread then makes what waits for the first frame (FinishStartUp): the sounds, and packs
    // it all into the cache for the next start. Nothing adds to the sprites or the fonts once
    // they are made, and nothing else touches them before. Headless runs (tests, the bot)
    // always make their own and leave the cache alone.
    const std::filesystem::path cached = options.headless ? std::filesystem::path() : SdlAssets::CachedPack();
    const std::filesystem::path installed = options.headless ? std::filesystem::path() : SdlAssets::InstalledPack();
    std::future<void> spritesReady;
    if (options.headless || !SdlAssets::Read(installed, cached, state->clips)) {
        std::promise<void> spritesMade;
        spritesReady = spritesMade.get_future();
        state->maker = std::jthread([&fonts = state->fonts, &clips = state->clips, made = std::move(spritesMade),
                                     cached, windowed = !options.headless]() mutable {
            SdlAssets::MakeSprites(fonts);
            made.set_value();
            if (!windowed) return;
            clips = SoundSynth::MakeAll();
            SdlAssets::Write(cached, clips);
        });
    }
    const bool displayUp = OpenDisplay(options, error);
    if (spritesReady.valid()) spritesReady.wait();
    if (!displayUp) return Fail(error);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(state->renderer, &info) == 0) Log::Info(std::string("Renderer: ") + info.name);

    state->drawer = std::make_unique<SdlDrawer>(state->renderer, state->fonts);
    // Pictures read from a pack are needed only until their textures hold them; pictures made
    // here stay until the thread that packs them is done (FinishStartUp).
    if (!options.headless && !options.keepPixels && !state->maker.joinable()) state->drawer->ReleasePixelsOnUpload();
    if (!options.headless) InstallUrlOpener();
    return true;
}

void SdlBackend::FinishStartUp() {
    if (!state || state->headless || state->startUpFinished) return;
    state->startUpFinished = true;
    if (state->maker.joinable()) state->maker.join();
    // The pack is written: from here on the pictures are needed only in their textures.
    if (!state->keepPixels && state->drawer) state->drawer->ReleasePixelsOnUpload();
    if (state->window) SdlWindowManners::SetIcon(state->window, SdlWindowManners::MakeIcon());
    state->audio = SdlAudio::Open(std::move(state->clips));
    state->clips = {};
    // Game controllers wait for the first frame too: their subsystem looks at every input
    // device, which the first picture need not wait for. Those plugged in already arrive then.
    StartControls(false);
    // Likewise the desktop's motion setting, read off the main thread. Headless runs never read
    // it: they keep full motion whatever the desktop says, so that they replay alike.
    DesktopMotion::StartReading();
}

// With a window, links open in the default browser; headless runs only log them.
void SdlBackend::InstallUrlOpener() {
    OpenUrl::SetHandler([](const std::string& url) {
        const std::string link = OpenUrl::ForDesktop(url);
        if (link.empty()) {
            Log::Warning("Open URL: not a web link, not opened: " + url);
            return;
        }
        Log::Info("Open URL: " + link);
        if (SDL_OpenURL(link.c_str()) != 0) Log::Warning(std::string("Open URL failed: ") + SDL_GetError());
    });
}

bool SdlBackend::StartSdl(const SdlOptions& options, std::string& error) {
    if (options.headless) {
        // No display is needed at all: events only, a software renderer on a surface.
        SDL_SetHint("SDL_VIDEODRIVER", "dummy");
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL_Init: ") + SDL_GetError();
            return false;
        }
        state->sdlUp = true;
        StartControls(true);
        return true;
    }
    // On Wayland the compositor matches the window to its menu entry by this id.
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "net.tessavoy.tessavoy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    state->sdlUp = true;
    return true;
}

// A game without controllers still plays by keys, mouse and touch.
void SdlBackend::StartControls(bool virtualOnly) {
    state->controls = std::make_unique<SdlControls>();
    state->controls->Start(virtualOnly);
}

bool SdlBackend::OpenDisplay(const SdlOptions& options, std::string& error) {
    return options.headless ? InitHeadless(options, error) : InitWindow(options, error);
}

bool SdlBackend::InitHeadless(const SdlOptions& o, std::string& error) {
    state->surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!state->surface) {
        error = std::string("cannot create the headless surface: ") + SDL_GetError();
        return false;
    }
    state->renderer = SDL_CreateSoftwareRenderer(state->surface);
    if (!state->renderer) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        return false;
    }
    state->drawW = o.width;
    state->drawH = o.height;
    Screen::SetSize(o.width, o.height);
    return true;
}

bool SdlBackend::InitWindow(const SdlOptions& o, std::string& error) {
    state->manners = std::make_unique<SdlWindowManners>(o.placementFile, o.width, o.height, o.sizeGiven);
    const OpenPlacement at = state->manners->Plan();
    state->window = SDL_CreateWindow("Tessavoy", at.centred ? SDL_WINDOWPOS_CENTERED : at.x,
                                     at.centred ? SDL_WINDOWPOS_CENTERED : at.y, at.width, at.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | state->manners->CreateFlags());
    if (!state->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(state->window, 180, 320);
    state->manners->Opened(state->window);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    state->renderer = SDL_CreateRenderer(state->window, -1, flags);
    if (!state->renderer) {
        Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        state->renderer = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!state->renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    UpdateScreenSize();
    return true;
}

void SdlBackend::UpdateScreenSize() {
    if (!state || !state->renderer || state->headless) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(state->renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    state->drawW = w;
    state->drawH = h;
    Screen::SetSize(w, h);
}

void SdlBackend::Shutdown() {
    if (!state) return;
    state->audio.reset();
    state->controls.reset();   // controllers close before SDL goes
    state->shotDrawer.reset();
    if (state->shotRenderer) SDL_DestroyRenderer(state->shotRenderer);
    if (state->shotSurface) SDL_FreeSurface(state->shotSurface);
    state->drawer.reset();
    state->kept.Release();
    if (state->renderer) SDL_DestroyRenderer(state->renderer);
    if (state->surface) SDL_FreeSurface(state->surface);
    if (state->manners) state->manners->Closing(state->window);
    if (state->window) SDL_DestroyWindow(state->window);
    const bool ttfUp = state->ttfUp, sdlUp = state->sdlUp;
    if (!state->headless) OpenUrl::SetHandler(nullptr);   // back to logging once SDL is gone
    state.reset();   // closes the fonts while TTF is still up
    if (ttfUp) TTF_Quit();
    if (sdlUp) SDL_Quit();
}

AudioDevice* SdlBackend::Audio() { return state ? state->audio.get() : nullptr; }

namespace {

// Window points to drawable pixels, origin bottom-left as the engine reads them.
Vector2 PointerPosition(SDL_Window* window, int drawW, int drawH, int x, int y) {
    int winW = drawW, winH = drawH;
    if (window) SDL_GetWindowSize(window, &winW, &winH);
    const float sx = winW > 0 ? static_cast<float>(drawW) / winW : 1;
    const float sy = winH > 0 ? static_cast<float>(drawH) / winH : 1;
    return {x * sx, drawH - y * sy};
}

Vector2 FingerPosition(int drawW, int drawH, float nx, float ny) { return {nx * drawW, drawH - ny * drawH}; }

// Pointer moves between frames only matter where they end, so consecutive moves merge.
void QueueMoveMerged(Engine& engine, Vector2 pos) {
    if (!engine.inputQueue.empty() && engine.inputQueue.back().kind == Engine::InputEvent::Move) {
        engine.inputQueue.back().pos = pos;
        return;
    }
    Input::QueueMove(pos);
}

}  // namespace

int SdlBackend::ControllerCount() const {
    return state && state->controls ? state->controls->OpenControllerCount() : 0;
}

SdlBackend::PumpResult SdlBackend::PumpEvents(Engine& engine) {
    if (!state || !state->sdlUp) return PumpResult::Continue;
    State& s = *state;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (s.manners && s.manners->Handle(ev, s.window)) {
            s.redraw = s.input = true;   // a full-screen toggle: draw the new size at once
            continue;
        }
        if (s.controls && s.controls->Handle(ev)) {
            s.input = true;
            continue;
        }
        switch (ev.type) {
        case SDL_QUIT: return PumpResult::Quit;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                Input::QueuePress(PointerPosition(s.window, s.drawW, s.drawH, ev.button.x, ev.button.y));
                s.input = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
                Input::QueueRelease(PointerPosition(s.window, s.drawW, s.drawH, ev.button.x, ev.button.y));
                s.input = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                QueueMoveMerged(engine, PointerPosition(s.window, s.drawW, s.drawH, ev.motion.x, ev.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (!s.fingerDown) {
                s.fingerDown = true;
                s.finger = ev.tfinger.fingerId;
                Input::QueuePress(FingerPosition(s.drawW, s.drawH, ev.tfinger.x, ev.tfinger.y));
                s.input = true;
            }
            break;
        case SDL_FINGERMOTION:
            if (s.fingerDown && ev.tfinger.fingerId == s.finger)
                QueueMoveMerged(engine, FingerPosition(s.drawW, s.drawH, ev.tfinger.x, ev.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (s.fingerDown && ev.tfinger.fingerId == s.finger) {
                s.fingerDown = false;
                Input::QueueRelease(FingerPosition(s.drawW, s.drawH, ev.tfinger.x, ev.tfinger.y));
                s.input = true;
            }
            break;
        case SDL_KEYDOWN:
            if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)) {
                Input::QueueBack();
                s.input = true;
            }
            break;
        case SDL_WINDOWEVENT: HandleWindowEvent(engine, ev.window.event); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            s.kept.Lose();
            s.redraw = true;
            s.input = true;
            break;
        default: break;
        }
    }
    return PumpResult::Continue;
}

void SdlBackend::HandleWindowEvent(Engine& engine, unsigned char event) {
    State& s = *state;
    switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        if (!s.paused) engine.SendApplicationPause(true);
        s.paused = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        if (s.paused) engine.SendApplicationPause(false);
        s.paused = false;
        s.redraw = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        UpdateScreenSize();
        s.redraw = true;
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        s.refreshInterval = 0;   // asked again: the new display may refresh at another rate
        s.redraw = true;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_TAKE_FOCUS:
        s.redraw = true;
        break;
    default: return;   // moves, the pointer entering and leaving: nothing to show or handle
    }
    s.input = true;
}

bool SdlBackend::Render(Engine& engine) {
    if (!state || !state->drawer) return false;
    State& s = *state;
    s.lastEngine = &engine;
    s.list.Build(engine);
    const auto& commands = s.list.Commands();
    if (!s.redraw && s.shown.Matches(commands)) return false;
    if (s.window) s.kept.Draw(s.renderer, *s.drawer, s.shown, commands, s.redraw);
    else s.drawer->Draw(commands);
    if (s.window) SDL_RenderPresent(s.renderer);
    s.shown.Keep(commands);
    s.redraw = false;
    ++s.presents;
    return true;
}

void SdlBackend::RequestRedraw() {
    if (state) state->redraw = true;
}

uint64_t SdlBackend::PresentCount() const { return state ? state->presents : 0; }

double SdlBackend::Now() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void SdlBackend::WaitForEvent(double seconds) {
    // A rest without end still looks up once in a while: a signal (Ctrl+C) is no SDL event and
    // would not end the wait; the loop sees the stop it asked for within this.
    constexpr double LongestWait = 1.0;
    const int ms = std::max(1, static_cast<int>(std::ceil(std::min(seconds, LongestWait) * 1000)));
    if (state && state->sdlUp) SDL_WaitEventTimeout(nullptr, ms);
    else SDL_Delay(static_cast<Uint32>(ms));
}

FrameHost::Pumped SdlBackend::Pump(Engine& engine) {
    if (PumpEvents(engine) == PumpResult::Quit) return Pumped::Quit;
    if (!state || !state->input) return Pumped::Nothing;
    state->input = false;
    return Pumped::Input;
}

bool SdlBackend::InBackground() const { return state && state->paused; }

double SdlBackend::RefreshInterval() {
    if (!state) return 1.0 / UnknownRefreshHz;
    if (state->refreshInterval > 0) return state->refreshInterval;
    int hz = 0;
    SDL_DisplayMode mode;
    const int display = state->window ? SDL_GetWindowDisplayIndex(state->window) : 0;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0) hz = UnknownRefreshHz;
    Log::Info("Frames paced to " + std::to_string(hz) + " Hz");
    state->refreshInterval = 1.0 / hz;
    return state->refreshInterval;
}

bool SdlBackend::ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (!state || !state->renderer) {
        lastError = "the backend is not running";
        return false;
    }
    SDL_Renderer* source = state->renderer;
    int w = state->drawW, h = state->drawH;
    if (state->window) {
        if (!state->lastEngine) {
            lastError = "nothing has been rendered yet";
            return false;
        }
        if (!state->shotSurface || state->shotSurface->w != w || state->shotSurface->h != h) {
            state->shotDrawer.reset();
            if (state->shotRenderer) SDL_DestroyRenderer(state->shotRenderer);
            if (state->shotSurface) SDL_FreeSurface(state->shotSurface);
            state->shotRenderer = nullptr;
            state->shotSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (state->shotSurface) state->shotRenderer = SDL_CreateSoftwareRenderer(state->shotSurface);
            if (!state->shotRenderer) {
                lastError = std::string("cannot create the screenshot renderer: ") + SDL_GetError();
                return false;
            }
            state->shotDrawer = std::make_unique<SdlDrawer>(state->shotRenderer, state->fonts);
        }
        state->list.Build(*state->lastEngine);
        state->shotDrawer->Draw(state->list.Commands());
        source = state->shotRenderer;
    }
    pixels.resize(static_cast<std::size_t>(w) * h);
    if (SDL_RenderReadPixels(source, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
        lastError = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool SdlBackend::SaveScreenshot(const std::string& pngPath) {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!ReadPixels(pixels, w, h)) {
        Log::Error("screenshot " + pngPath + ": " + lastError);
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        lastError = std::string("cannot wrap the frame: ") + SDL_GetError();
        Log::Error("screenshot " + pngPath + ": " + lastError);
        return false;
    }
    // Encoded in memory first: the file is then written in one piece, and replaced only once
    // all of it is on the disk, so a full disk never leaves half a picture. Room for the
    // pixels stored uncompressed with every row's filter byte and the format's overhead.
    const std::size_t raw = (static_cast<std::size_t>(w) * 4 + 1) * static_cast<std::size_t>(h);
    std::string png(raw + raw / 256 + 65536, '\0');
    SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    const bool encoded = memory && IMG_SavePNG_RW(shot, memory, 0) == 0;
    if (encoded) png.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
    if (memory) SDL_RWclose(memory);
    SDL_FreeSurface(shot);
    if (!encoded) {
        lastError = std::string("cannot encode ") + pngPath + ": " + IMG_GetError();
        Log::Error("screenshot: " + lastError);
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(pngPath, png, error)) {
        lastError = "cannot write " + pngPath + ": " + error;
        Log::Error("screenshot: " + lastError);
        return false;
    }
    return true;
}

// A window that keeps its last frame draws only the parts that changed: frames of the real game
// (a chain dragged, merged and settled, the game-over menu with its pulsing button), drawn as
// the window draws them (in parts over the kept frame, or whole where much changed), come out
// pixel for pixel as the same frames drawn whole.
#include "support/SceneHarness.h"
#include "driver/ChainFinder.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShownFrame.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlKeptFrame.h"
#include <SDL.h>
#include <dlfcn.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The GL libraries the renderer loaded stay loaded to the end, so the leak check at exit can
// tell their own allocations (suppressed by name) from ours.
void PinLoadedLibraries() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
        dlopen(line.c_str() + slash, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

class KeptFrame : public ::testing::Test {
protected:
    static constexpr int W = 540, H = 960;

    // A GPU renderer with no display: SDL's offscreen video through EGL, on Mesa's software GL
    // where there is no GPU. The software renderer draws every frame whole (it clips inexactly).
    void SetUp() override {
        ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
        videoUp = true;
        window = SDL_CreateWindow("kept", 0, 0, W, H, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_TRUE(SdlKeptFrame::ClipsExactly(renderer));
        PinLoadedLibraries();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        ttfUp = true;
        fonts = std::make_unique<SdlFonts>();
        std::string error;
        ASSERT_TRUE(fonts->Load(error)) << error;
        drawer = std::make_unique<SdlDrawer>(renderer, *fonts);
    }
    void TearDown() override {
        drawer.reset();
        kept.Release();
        reference.Release();
        fonts.reset();
        if (ttfUp) TTF_Quit();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoUp) SDL_VideoQuit();
    }

    std::vector<uint32_t> ReadTarget() {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(W) * H);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), W * 4), 0) << SDL_GetError();
        return pixels;
    }

    // A game on a screen of the window's size.
    static SceneHarness::Options WindowSized() {
        SceneHarness::Options o;
        o.screenWidth = W;
        o.screenHeight = H;
        return o;
    }

    // Draws the engine's frame as the window does, and whole, and compares them.
    void Frame(Engine& engine, const char* what) {
        list.Build(engine);
        const auto& commands = list.Commands();
        const bool parts = kept.Draw(renderer, *drawer, shown, commands, false);
        const std::vector<uint32_t> got = ReadTarget();
        shown.Keep(commands);
        if (parts) ++partFrames;

        // GL draws into a texture with its rows the other way up from the window's, so a soft
        // edge on a half pixel may round the other way: a frame put on screen through the kept
        // texture is held against the whole frame drawn into a texture too.
        std::vector<uint32_t> want;
        if (kept.HoldsLast()) {
            ASSERT_TRUE(reference.Begin(renderer));
            drawer->Draw(commands);
            want = ReadTarget();
            reference.End();
        } else {
            drawer->Draw(commands);
            want = ReadTarget();
        }

        ++frames;
        int wrong = 0, firstX = -1, firstY = -1;
        for (std::size_t i = 0; i < got.size(); ++i) {
            if ((got[i] & 0xFFFFFFu) == (want[i] & 0xFFFFFFu)) continue;   // alpha is never shown
            if (wrong++ == 0) {
                firstX = static_cast<int>(i % W);
                firstY = static_cast<int>(i / W);
            }
        }
        EXPECT_EQ(wrong, 0) << what << ", frame " << frames << (parts ? " (in parts)" : " (whole)") << ": first at "
                            << firstX << "," << firstY;
    }

    bool videoUp = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool ttfUp = false;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlDrawer> drawer;
    SdlKeptFrame kept{0}, reference{0};   // every small change through the kept texture
    ShownFrame shown;
    RenderList list;
    int frames = 0, partFrames = 0;
};

}  // namespace

TEST_F(KeptFrame, FramesDrawnInPartsEqualTheSameFramesDrawnWhole) {
    SceneHarness h(WindowSized());
    Engine& engine = h.GetEngine();
    h.Step(30);
    Frame(engine, "the board");
    const std::vector<BlockCoor> chain = ChainFinder::Longest(h.Values());
    ASSERT_GE(chain.size(), 2u);
    h.Press(chain[0].row(), chain[0].col());
    Frame(engine, "a press");
    for (std::size_t i = 1; i < chain.size(); ++i) {
        h.DragTo(chain[i].row(), chain[i].col());
        Frame(engine, "the chain grows");
    }
    h.Release();
    for (int i = 0; i < 60; ++i) {
        Frame(engine, "the merge");
        h.Step();
    }
    ASSERT_TRUE(h.PlayToGameOver());
    // The menu fades in (drawn whole), then its buttons pulse (drawn in parts).
    for (int i = 0; i < 150; ++i) {
        Frame(engine, "the game-over menu");
        h.Step();
    }
    EXPECT_GT(partFrames, 40) << "of " << frames << " frames, drawn in parts";
}

// The kept copy costs a texture and a copy a frame: it takes over only once small changes go
// on (here the game-over menu's pulsing button), and a whole frame starts the count again.
TEST_F(KeptFrame, SmallChangesGoThroughTheKeptCopyOnlyAfterARunOfThem) {
    SceneHarness h(WindowSized());
    Engine& engine = h.GetEngine();
    ASSERT_TRUE(h.PlayToGameOver());
    h.Step(150);   // the menu has faded in; its button pulses
    SdlKeptFrame patient{3};
    ShownFrame last;
    std::vector<bool> inParts, kept;
    for (int i = 0; i < 10; ++i) {
        list.Build(engine);
        const bool whole = i == 0 || i == 7;
        inParts.push_back(patient.Draw(renderer, *drawer, last, list.Commands(), whole));
        kept.push_back(patient.HoldsLast());
        last.Keep(list.Commands());
        h.Step();
    }
    // Three small changes drawn whole, the fourth fills the copy, then parts; a whole frame
    // goes to the window and the count starts again.
    EXPECT_EQ(inParts, (std::vector<bool>{false, false, false, false, false, true, true, false, false, false}));
    EXPECT_EQ(kept, (std::vector<bool>{false, false, false, false, true, true, true, false, false, false}));
}

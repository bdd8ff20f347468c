// Atlas pages and the text cache on them, with a software renderer on a surface (no display):
// pictures never share texels, space comes back, a full atlas says so, and a picture drawn from
// a page looks as it does from a texture of its own.
#include "assets/art/ArtNames.h"
#include "assets/art/ProceduralArt.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Sprite.h"
#include "platform/sdl/SdlAtlas.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlTextCache.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class Atlas : public ::testing::Test {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    uint32_t Pixel(int x, int y) const {
        return static_cast<const uint32_t*>(target->pixels)[static_cast<std::size_t>(y) * target->pitch / 4 + x];
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

std::vector<uint32_t> Solid(int w, int h, uint32_t rgba) {
    return std::vector<uint32_t>(static_cast<std::size_t>(w) * h, rgba);
}

DrawCommand Quad(DrawCommand::Kind kind, float x, float y, float w, float h) {
    DrawCommand c;
    c.kind = kind;
    c.corners[0] = {x, y};
    c.corners[1] = {x + w, y};
    c.corners[2] = {x + w, y + h};
    c.corners[3] = {x, y + h};
    return c;
}

// Slots with their one-texel borders must not overlap.
bool Apart(const SdlAtlas::Slot& a, const SdlAtlas::Slot& b) {
    if (a.texture != b.texture) return true;
    return a.x + a.width + 1 <= b.x - 1 || b.x + b.width + 1 <= a.x - 1 || a.y + a.height + 1 <= b.y - 1 ||
           b.y + b.height + 1 <= a.y - 1;
}

}  // namespace

TEST_F(Atlas, PicturesGetSeparateSlotsUntilThePagesAreFull) {
    SdlAtlas atlas(renderer, SDL_PIXELFORMAT_RGBA32, true, 128, 64, 2);
    const auto px = Solid(30, 20, 0xFFFFFFFFu);
    std::vector<SdlAtlas::Slot> slots;
    // A page holds 4 x 2 of these (32 x 22 with borders) and there are two pages.
    for (int i = 0; i < 16; ++i) {
        const SdlAtlas::Slot s = atlas.Add(px.data(), 30, 20, 30 * 4);
        if (!s) break;
        EXPECT_GE(s.x, 1);
        EXPECT_GE(s.y, 1);
        EXPECT_LE(s.x + s.width + 1, s.pageWidth);
        EXPECT_LE(s.y + s.height + 1, s.pageHeight);
        for (const SdlAtlas::Slot& other : slots) EXPECT_TRUE(Apart(s, other)) << "slot " << slots.size();
        slots.push_back(s);
    }
    EXPECT_EQ(slots.size(), 16u);
    EXPECT_FALSE(atlas.Add(px.data(), 30, 20, 30 * 4)) << "both pages are full";
    EXPECT_FALSE(atlas.Add(px.data(), 127, 10, 127 * 4)) << "wider than a page with its border";
    EXPECT_FALSE(atlas.Add(px.data(), 0, 10, 0));

    // Space given back is used again.
    atlas.Remove(slots[5]);
    const SdlAtlas::Slot again = atlas.Add(px.data(), 30, 20, 30 * 4);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.texture, slots[5].texture);
    EXPECT_EQ(again.x, slots[5].x);
    EXPECT_EQ(again.y, slots[5].y);
    // An emptied last shelf gives its height back, here to a picture of another height.
    slots[5] = again;
    for (std::size_t i = 4; i < 8; ++i) atlas.Remove(slots[i]);
    const auto wide = Solid(120, 8, 0xFFFFFFFFu);
    const SdlAtlas::Slot row = atlas.Add(wide.data(), 120, 8, 120 * 4);
    ASSERT_TRUE(row);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i >= 4 && i < 8) continue;   // removed
        EXPECT_TRUE(Apart(row, slots[i])) << "slot " << i;
    }
}

// Drawn four times enlarged with filtering, a white picture packed between black ones keeps
// white edges: its border repeats its own edge, not its neighbours'.
TEST_F(Atlas, APictureDrawsAsFromATextureOfItsOwn) {
    SdlAtlas atlas(renderer, SDL_PIXELFORMAT_RGBA32, true, 64, 64, 1);
    const auto black = Solid(8, 8, 0xFF000000u), white = Solid(8, 8, 0xFFFFFFFFu);
    const SdlAtlas::Slot before = atlas.Add(black.data(), 8, 8, 32);
    const SdlAtlas::Slot slot = atlas.Add(white.data(), 8, 8, 32);
    const SdlAtlas::Slot after = atlas.Add(black.data(), 8, 8, 32);
    ASSERT_TRUE(before && slot && after);
    ASSERT_EQ(slot.y, before.y) << "neighbours on one shelf";

    SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect src{slot.x, slot.y, slot.width, slot.height};
    const SDL_Rect dst{16, 16, 32, 32};
    SDL_RenderCopy(renderer, slot.texture, &src, &dst);
    SDL_RenderPresent(renderer);
    for (int i = 16; i < 48; ++i) {
        for (const auto& [x, y] : {std::pair{16, i}, std::pair{47, i}, std::pair{i, 16}, std::pair{i, 47}})
            ASSERT_EQ(Pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
    }
    EXPECT_EQ(Pixel(15, 30) & 0xFFFFFFu, 0x0000FFu);
}

class SdlDrawing : public Atlas {
protected:
    void SetUp() override {
        Atlas::SetUp();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        ttfUp = true;
        fonts = std::make_unique<SdlFonts>();
        std::string error;
        ASSERT_TRUE(fonts->Load(error)) << error;
    }
    void TearDown() override {
        fonts.reset();   // the fonts close while TTF is up
        if (ttfUp) TTF_Quit();
        Atlas::TearDown();
    }
    std::unique_ptr<SdlFonts> fonts;
    bool ttfUp = false;
};

// Texts far beyond a page's room: every one is drawable in the frame it is asked for. The
// overflow of one frame gets textures of its own; in a later frame, texts not drawn make room.
TEST_F(SdlDrawing, EveryTextIsDrawableWhenThePagesOverflow) {
    auto text = [](int i) { return "Wide label number " + std::to_string(i); };
    {
        SdlTextCache cache(renderer, *fonts);
        std::vector<const SdlTextCache::Entry*> frame;
        for (int i = 0; i < 40; ++i) {
            const SdlTextCache::Entry* e = cache.Get(text(i), 60, true, 0, 0, SdlTextCache::Align::Center);
            ASSERT_NE(e, nullptr) << i;
            ASSERT_NE(e->texture, nullptr) << i;
            EXPECT_GT(e->width, 300) << i;
            frame.push_back(e);
        }
        int inAtlas = 0, own = 0;
        for (const auto* e : frame) (e->slot ? inAtlas : own) += 1;
        EXPECT_GT(inAtlas, 0);
        EXPECT_GT(own, 0) << "two pages cannot hold forty wide texts";
        for (std::size_t i = 0; i < frame.size(); ++i) {
            for (std::size_t j = i + 1; j < frame.size(); ++j) {
                if (!frame[i]->slot || !frame[j]->slot) continue;
                EXPECT_TRUE(Apart(frame[i]->slot, frame[j]->slot)) << i << " " << j;
            }
        }
        // Asked again in the same frame: the same entry.
        EXPECT_EQ(cache.Get(text(3), 60, true, 0, 0, SdlTextCache::Align::Center), frame[3]);

        cache.EndFrame();
        const SdlTextCache::Entry* fresh = cache.Get("A new text", 60, true, 0, 0, SdlTextCache::Align::Center);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->slot) << "texts of the last frame make room on the page";
    }
}

// A row of buttons, each a different picture with a label under it: the drawer issues them as
// the clear, one run of pictures and one of texts, however many buttons there are. A label
// drawn over a picture and then covered by another costs a run each.
TEST_F(SdlDrawing, IconsAndLabelsSideBySideDrawInThreeRuns) {
    ProceduralArt::RegisterAll();
    const char* icons[] = {ArtNames::IconPause, ArtNames::IconShop, ArtNames::Circle, ArtNames::IconUndo,
                           ArtNames::IconDouble, ArtNames::IconDestroy, ArtNames::CoinUI, ArtNames::IconCrown};
    const std::string labels[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    SdlDrawer drawer(renderer, *fonts);
    std::vector<DrawCommand> commands{Quad(DrawCommand::Kind::Clear, 0, 0, 0, 0)};
    for (int i = 0; i < 8; ++i) {
        DrawCommand icon = Quad(DrawCommand::Kind::Sprite, 8.0f * i, 0, 8, 8);
        icon.sprite = Sprites::Get(icons[i]);
        ASSERT_NE(icon.sprite, nullptr) << icons[i];
        DrawCommand label = Quad(DrawCommand::Kind::Text, 8.0f * i, 12, 8, 12);
        label.text = &labels[i];
        label.fontPixels = 10;
        commands.push_back(icon);
        commands.push_back(label);
    }
    drawer.Draw(commands);
    EXPECT_EQ(drawer.LastRunCount(), 3u);

    DrawCommand cover = Quad(DrawCommand::Kind::Sprite, 0, 10, 64, 20);   // over every label
    cover.sprite = Sprites::Get(ArtNames::Panel);
    commands.push_back(cover);
    commands.push_back(commands[2]);   // a label again, over the cover
    drawer.Draw(commands);
    EXPECT_EQ(drawer.LastRunCount(), 5u);
}

// Once the drawer is told to, a picture's pixels go as soon as its texture holds them (those
// uploaded before at once); the picture keeps its size and goes on drawing from the texture.
TEST_F(SdlDrawing, PixelsGoOnceTheTextureHoldsThem) {
    auto solid = [](const char* name, uint8_t r, uint8_t g, uint8_t b) {
        Sprite s;
        s.name = name;
        auto bitmap = std::make_shared<Bitmap>(8, 8);
        for (std::size_t i = 0; i < bitmap->rgba.size(); i += 4) {
            bitmap->rgba[i] = r;
            bitmap->rgba[i + 1] = g;
            bitmap->rgba[i + 2] = b;
            bitmap->rgba[i + 3] = 255;
        }
        s.image = std::move(bitmap);
        s.pixelWidth = s.pixelHeight = 8;
        return Sprites::Add(std::move(s));
    };
    const Sprite* red = solid("TestPixelsGoRed", 255, 0, 0);
    const Sprite* blue = solid("TestPixelsGoBlue", 0, 0, 255);
    SdlDrawer drawer(renderer, *fonts);
    DrawCommand clear = Quad(DrawCommand::Kind::Clear, 0, 0, 0, 0);
    clear.color = {0, 0, 0, 1};
    DrawCommand left = Quad(DrawCommand::Kind::Sprite, 0, 0, 32, 64);
    left.sprite = red;
    DrawCommand right = Quad(DrawCommand::Kind::Sprite, 32, 0, 32, 64);
    right.sprite = blue;

    drawer.Draw({clear, left});
    EXPECT_EQ(red->image->rgba.size(), 8u * 8 * 4) << "pixels stay until the drawer is told";
    drawer.ReleasePixelsOnUpload();
    EXPECT_TRUE(red->image->rgba.empty()) << "uploaded before: let go at once";
    EXPECT_EQ(blue->image->rgba.size(), 8u * 8 * 4) << "not uploaded yet: kept for its upload";

    for (int frame = 0; frame < 2; ++frame) {
        drawer.Draw({clear, left, right});
        EXPECT_TRUE(blue->image->rgba.empty()) << frame;
        EXPECT_EQ(blue->image->width, 8);
        EXPECT_EQ(blue->image->height, 8);
        EXPECT_EQ(Pixel(16, 32) & 0xFFFFFFu, 0xFF0000u) << frame;
        EXPECT_EQ(Pixel(48, 32) & 0xFFFFFFu, 0x0000FFu) << frame;
    }
}

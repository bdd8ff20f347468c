// Every text of the game scene fits its box in every language, measured with the game's own
// font renderer: no line wider than its box, no wrapped text taller than it, a control's caption
// on one line. English is drawn at the sizes the layout gives (bar the statistics' values); a
// translation wraps where its box has room and shrinks where it must, never below about two
// thirds of its size.
#include "text/Translation.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlTextCache.h"
#include "support/SceneHarness.h"
#include "support/SceneTexts.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Below this share of its size a text would read as an afterthought: the translation wants
// shorter words, or the box a second line.
constexpr float SmallestShare = 0.66f;

bool OnAControl(const Text& t) {
    const Entity* parent = t.entity().parent();
    return parent && parent->GetComponent<Button>();
}

class TextFitTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fonts = std::make_unique<SdlFonts>();
        std::string error;
        ASSERT_TRUE(fonts->Load(error)) << error;
        cache = std::make_unique<SdlTextCache>(renderer, *fonts);
    }
    void TearDown() override {
        cache.reset();
        fonts.reset();
        TTF_Quit();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
        Translation::Use(Translation::English);
    }
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlTextCache> cache;
};

} // namespace

TEST_P(TextFitTest, EveryTextFitsItsBox) {
    const std::string code = GetParam();
    const bool english = code == "en";
    if (!english) {
        ASSERT_TRUE(Translation::Use(code));
    }
    SceneHarness h;
    int checked = 0;
    float smallest = 1;
    std::string smallestWhere;
    SceneTexts::ForEach(h, [&](Text& t) {
        const auto* rt = t.GetComponent<RectTransform>();
        if (!rt || t.text.empty()) return;
        const Vector3 scale = t.transform().lossyScale();
        const int w = static_cast<int>(rt->LocalRect().width * std::fabs(scale.x));
        const int boxH = static_cast<int>(rt->LocalRect().height * std::fabs(scale.y));
        const int px = static_cast<int>(std::lround(t.fontSize * std::fabs(scale.y)));
        if (w < 1 || boxH < 1 || px < 1) return;
        ++checked;
        const std::string where = code + ": \"" + t.text + "\" on " + t.entity().name;
        if (OnAControl(t) && !SceneTexts::IsNumber(t.text)) {
            EXPECT_TRUE(t.singleLine) << where << " may wrap";
        }
        const int fitted = cache->FitPixels(t.text, px, t.bold, w, boxH, t.singleLine);
        const SdlTextCache::Entry* e = cache->Get(t.text, px, t.bold, w, boxH, SdlTextCache::Align::Center, t.singleLine);
        ASSERT_NE(e, nullptr) << where;
        EXPECT_LE(e->width, w) << where;
        const int lineSkip = TTF_FontLineSkip(fonts->Get(t.bold, fitted));
        EXPECT_LE(e->height, std::max(boxH, lineSkip)) << where;
        if (t.singleLine) {
            EXPECT_LT(e->height, lineSkip * 3 / 2) << where << " takes two lines";
        }
        const float share = static_cast<float>(fitted) / static_cast<float>(px);
        if (share < smallest) smallest = share, smallestWhere = where;
        // The statistics' values grow with the player's numbers; they shrink when they must.
        if (english && t.entity().name != "StatisticsValue") EXPECT_EQ(fitted, px) << where << " is shrunk";
        else EXPECT_GE(share, SmallestShare) << where << " shrinks to " << fitted << " of " << px;
        cache->EndFrame();
    });
    EXPECT_GT(checked, 100);
    std::cout << code << ": smallest scale " << smallest << " (" << smallestWhere << ")\n";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest,
                         ::testing::Values("en", "de", "fr", "es", "pt_BR", "it", "ru", "pl", "tr", "nl", "uk"));

// The last shown draw list tells a frame that shows nothing new from one that changes a pixel.
#include "RenderScene.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShownFrame.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ShownFrameScene {
    RenderScene scene;
    SpriteRenderer* block = nullptr;
    Image* bar = nullptr;
    Text* label = nullptr;
    ShownFrameScene() {
        block = scene.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Color::Hex(0xFF0000));
        bar = scene.AddImage("Bar", {0, -300}, {400, 60}, nullptr, Color::Hex(0x00FF00));
        bar->type = Image::Type::Filled;
        bar->fillAmount = 0.5f;
        Engine::BuildScope scope;
        Entity* e = scene.AddElement("Label", {0, 300}, {600, 100});
        label = e->AddComponent<Text>();
        label->text = "128";
    }
    const std::vector<DrawCommand>& Build() {
        list.Build(scene.engine);
        return list.Commands();
    }
    RenderList list;
};

}  // namespace

TEST(ShownFrame, TheSameSceneMatchesWhateverChangesShowsAsNew) {
    struct Case {
        const char* what;
        std::function<void(ShownFrameScene&)> change;
        bool shows;
    };
    const std::vector<Case> cases{
        {"nothing", [](ShownFrameScene&) {}, false},
        {"a tint", [](ShownFrameScene& s) { s.block->color = Color::Hex(0xFF0001); }, true},
        {"a position", [](ShownFrameScene& s) { s.block->transform().SetLocalPosition({0.01f, 0, 0}); }, true},
        {"a fill", [](ShownFrameScene& s) { s.bar->fillAmount = 0.51f; }, true},
        {"a text in the same string", [](ShownFrameScene& s) { s.label->text = "256"; }, true},
        {"a text set to what it was", [](ShownFrameScene& s) { s.label->text = std::string("12") + "8"; }, false},
        {"a picture replaced", [](ShownFrameScene& s) { ++Sprites::Get(ArtNames::BlockBelow)->version; }, true},
        {"one more graphic", [](ShownFrameScene& s) { s.scene.AddSprite(ArtNames::BlockBelow, {2, 0, 0}, Color::White()); }, true},
        {"a graphic hidden", [](ShownFrameScene& s) { s.label->entity().SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownFrameScene s;
        ShownFrame shown;
        EXPECT_FALSE(shown.Matches(s.Build())) << "nothing was shown yet";
        shown.Keep(s.Build());
        c.change(s);
        EXPECT_EQ(shown.Matches(s.Build()), !c.shows);
    }
}

TEST(ShownFrame, KeepsItsOwnCopyOfTheTextsAndForgetsOnRequest) {
    ShownFrameScene s;
    ShownFrame shown;
    shown.Keep(s.Build());
    // The component's string is reused in place: the kept copy must not follow it.
    s.label->text.assign("999");
    EXPECT_FALSE(shown.Matches(s.Build()));
    shown.Keep(s.Build());
    EXPECT_TRUE(shown.Matches(s.Build()));
    shown.Forget();
    EXPECT_FALSE(shown.Matches(s.Build())) << "a forgotten frame is drawn again";
}

// The last shown draw list tells a frame that shows nothing new from one that changes a pixel.
#include "RenderScene.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShownFrame.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// A scene with one sprite, one half-filled bar without a picture and one text. The pointers let a
// test change a single property between two calls of Build; the objects themselves belong to the
// scene.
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
    // Collects the scene's present state anew on each call. The result refers to the list's own
    // storage, which the next call rewrites, so it can't serve as a record of the earlier frame.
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
        // True if the change must make the new list differ from the kept one.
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
        // A new scene and a new ShownFrame for each case keep the changes from piling up.
        ShownFrameScene s;
        ShownFrame shown;
        EXPECT_FALSE(shown.Matches(s.Build())) << "nothing was shown yet";
        shown.Keep(s.Build());
        c.change(s);
        // The list is built again after the change and compared with the one kept before it, so a
        // match is expected exactly when the change shows nothing new.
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

namespace {

// Builds an upright rectangle whose corners go round from (x, y) by way of (x + w, y). Kind and
// clip keep their defaults, so a test that needs others sets them afterwards.
DrawCommand At(float x, float y, float w, float h, Color tint = Color::White()) {
    DrawCommand c;
    c.corners[0] = {x, y};
    c.corners[1] = {x + w, y};
    c.corners[2] = {x + w, y + h};
    c.corners[3] = {x, y + h};
    c.color = tint;
    return c;
}

DrawCommand ClearTo(Color c) {
    DrawCommand clear;
    clear.kind = DrawCommand::Kind::Clear;
    clear.color = c;
    return clear;
}

// One box must hold the whole area by itself; two boxes that cover it only together don't count.
// Touching edges are enough.
bool Covers(const std::vector<ShownFrame::Box>& boxes, float x0, float y0, float x1, float y1) {
    for (const ShownFrame::Box& b : boxes)
        if (b.x0 <= x0 && b.y0 <= y0 && b.x1 >= x1 && b.y1 >= y1) return true;
    return false;
}

// Overlaps are counted twice, so boxes that lie over each other use up the allowed area faster.
float AreaOf(const std::vector<ShownFrame::Box>& boxes) {
    float a = 0;
    for (const ShownFrame::Box& b : boxes) a += b.Area();
    return a;
}

}  // namespace

// What changed between two frames, as the boxes a window that keeps its last frame draws again:
// every pixel the change touches lies in a box, and little else does.
TEST(ShownFrame, TheChangedPartsHoldWhatChangedAndLittleElse) {
    constexpr int W = 400, H = 400;
    // The commands store only the address of a text, so both strings are declared out here, where
    // they outlive each frame that points at them.
    const std::string label = "128", other = "256";
    // The cases address these by position: 0 is the background, 1 and 2 are plain pictures, 3 is
    // turned into a text and 4 gets a clip in the loop below.
    const std::vector<DrawCommand> base{ClearTo(Color::Black()), At(10, 10, 40, 40), At(100, 10, 40, 40),
                                        At(200, 200, 60, 20), At(300, 300, 50, 50)};
    struct Case {
        const char* what;
        std::function<void(std::vector<DrawCommand>&)> change;
        bool parts;                  // drawn in parts (else whole)
        std::vector<ShownFrame::Box> within;   // boxes that must be covered
    };
    // Besides the places to cover, the cases fix when parts no longer pay. A new background, or a
    // picture over 400 x 250 = 100000 of the 160000 pixels, has to be drawn whole. For two swapped
    // pictures that don't overlap, the area limit leaves room for only one of them.
    const std::vector<Case> cases{
        {"nothing", [](auto&) {}, true, {}},
        {"a tint", [](auto& f) { f[2].color = Color::Hex(0xFF0000); }, true, {{100, 10, 140, 50}}},
        {"a move: where it was and where it is",
         [](auto& f) { f[1] = At(30, 60, 40, 40); }, true, {{10, 10, 50, 50}, {30, 60, 70, 100}}},
        {"one more, on top", [](auto& f) { f.push_back(At(150, 150, 10, 10)); }, true, {{150, 150, 160, 160}}},
        {"one gone", [](auto& f) { f.erase(f.begin() + 3); }, true, {{200, 200, 260, 220}}},
        {"two drawn in the other order",
         [](auto& f) { std::swap(f[1], f[2]); }, true, {{10, 10, 50, 50}}},
        {"a text that says something else",
         [&](auto& f) {
             f[3].kind = DrawCommand::Kind::Text;
             f[3].text = &other;
         },
         true, {{200, 200, 260, 220}}},
        {"a clipped picture moved: only inside its clip",
         [](auto& f) {
             // At returns a command without a clip, so the old one is saved and put back. The
             // picture moves from 300..350 to 320..370, but only 310..330 shows through the clip,
             // and that is the box expected.
             const DrawCommand clip = f[4];
             f[4] = At(320, 320, 50, 50);
             f[4].clipped = true;
             f[4].clip = clip.clip;
         },
         true, {{310, 310, 330, 330}}},
        {"the background", [](auto& f) { f[0].color = Color::Hex(0x334455); }, false, {}},
        {"half the screen", [](auto& f) { f.push_back(At(0, 0, 400, 250)); }, false, {}},
        {"many scattered changes",
         [](auto& f) {
             // Twelve squares of 5 x 5 are just 300 pixels, so here it is the number of separate
             // places, not their area, that calls for a whole redraw.
             for (int i = 0; i < 12; ++i) f.push_back(At(30.0f * i, 380, 5, 5));
         },
         false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawCommand> before = base;
        before[3].kind = DrawCommand::Kind::Text;
        before[3].text = &label;
        before[4].clipped = true;
        before[4].clip = {310, 310, 20, 20};
        ShownFrame shown;
        std::vector<ShownFrame::Box> boxes;
        EXPECT_FALSE(shown.Changed(before, W, H, boxes)) << "nothing kept: drawn whole";
        shown.Keep(before);
        std::vector<DrawCommand> after = before;
        c.change(after);
        // Fatal on purpose, since the boxes checked below mean something only if the answer was
        // the expected one.
        ASSERT_EQ(shown.Changed(after, W, H, boxes), c.parts);
        if (!c.parts) continue;
        for (const ShownFrame::Box& b : c.within) EXPECT_TRUE(Covers(boxes, b.x0, b.y0, b.x1, b.y1)) << b.x0 << "," << b.y0;
        float wanted = 0;
        // The 6 allows 3 pixels on each side, so a 40 x 40 change may cost 46 x 46 = 2116. For the
        // moved picture that makes 4232, less than the 60 x 90 = 5400 of one box around both
        // places, so two boxes are needed. With no change the limit is 0.
        for (const ShownFrame::Box& b : c.within) wanted += (b.x1 - b.x0 + 6) * (b.y1 - b.y0 + 6);
        EXPECT_LE(AreaOf(boxes), wanted) << "no more than the change and a margin of pixels";
    }
}

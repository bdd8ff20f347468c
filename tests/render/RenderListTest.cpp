// The draw list: drawing order, what is left out, where things land on screen.
#include "RenderScene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderList.h"
#include <gtest/gtest.h>
#include <vector>

#include <algorithm>

#include <cmath>

namespace {

// Tints identify commands: red channel = an id / 10.
Color Id(int id) { return {id / 10.0f, 0, 0, 1}; }
// Reverses Id. A line carries its tint in fromColor, other commands in color. Adding 0.5 rounds to
// the nearest id, so a product such as 2.9999 still gives 3 instead of being cut to 2.
int IdOf(const DrawCommand& c) {
    const Color col = c.kind == DrawCommand::Kind::Line ? c.fromColor : c.color;
    return static_cast<int>(col.r * 10 + 0.5f);
}

// The ids in drawing order, without the Clear, which carries the background colour and not an id.
std::vector<int> Order(const RenderList& list) {
    std::vector<int> ids;
    for (const DrawCommand& c : list.Commands())
        if (c.kind != DrawCommand::Kind::Clear) ids.push_back(IdOf(c));
    return ids;
}

// Both ends get the same colour, so the id can be read from a segment's start. Tests that need a
// gradient or a width set it on the returned component before building the list.
LineRenderer* AddLine(RenderScene& s, std::vector<Vector3> points, Color c, int layer, int order) {
    Engine::BuildScope scope;
    auto* l = Entity::Create("Line")->AddComponent<LineRenderer>();
    l->positions = std::move(points);
    l->startColor = l->endColor = c;
    l->sortingLayer = layer;
    l->sortingOrder = order;
    return l;
}

// Compares pixel positions to a hundredth of a pixel, since they come out of float transforms.
void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

}  // namespace

TEST(RenderList, StartsWithTheCameraBackground) {
    RenderScene s;
    RenderList list;
    list.Build(s.engine);
    ASSERT_FALSE(list.Commands().empty());
    // The tests below rely on this: index 0 is the Clear, so the first thing drawn is at index 1.
    EXPECT_EQ(list.Commands()[0].kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(list.Commands()[0].color, RenderScene::Background);
}

TEST(RenderList, WorldDrawsByLayerThenOrderThenHierarchyAndLinesShareTheOrdering) {
    RenderScene s;
    s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Id(1), 2, 0);
    s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Id(2), 1, 5);
    AddLine(s, {{0, 0, 0}, {1, 0, 0}}, Id(3), 1, 3);
    s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Id(4), 1, 5);   // ties with 2: later in the hierarchy
    s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Id(5), 0, 9);
    RenderList list;
    list.Build(s.engine);
    // Layer outranks order: 5 comes first on layer 0 despite its order of 9, and 1 last on layer 2
    // with order 0. Within layer 1 the line (order 3) goes under both sprites (order 5), though it
    // was added between them.
    EXPECT_EQ(Order(list), (std::vector<int>{5, 3, 2, 4, 1}));
}

TEST(RenderList, CanvasesDrawAfterTheWorldBySortingOrderInHierarchyPreOrder) {
    RenderScene s;
    Image* parent = s.AddImage("parent", {0, 0}, {100, 100}, nullptr, Id(1));
    s.AddImage("child", {0, 0}, {50, 50}, nullptr, Id(2), &parent->entity());
    s.AddImage("sibling", {0, 0}, {100, 100}, nullptr, Id(3));
    s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Id(9), 100, 100);
    Entity* second;
    {
        Engine::BuildScope scope;
        second = Entity::Create("Front");
        second->AddComponent<RectTransform>();
        second->AddComponent<Canvas>()->sortingOrder = -1;   // below the first canvas
    }
    s.AddImage("front", {0, 0}, {10, 10}, nullptr, Id(7), second);
    RenderList list;
    list.Build(s.engine);
    // The sprite (9) comes first even with layer and order at 100, as these rank it only within
    // the world. Then comes the canvas at -1, though created last, and then the first canvas:
    // parent, its child, and the parent's sibling.
    EXPECT_EQ(Order(list), (std::vector<int>{9, 7, 1, 2, 3}));
}

TEST(RenderList, InactiveOrTransparentSubtreesDrawNothingAndGroupsMultiplyAlpha) {
    struct Case {
        const char* what;
        bool active;
        float outerAlpha, innerAlpha;
        // Counts the panel and the inner image without the Clear, so 1 means that the panel alone
        // is drawn.
        int expectedCommands;
        float expectedAlpha;
    };
    // The inner image's own alpha is 0.8, so with both groups at 0.5 it ends at 0.8 * 0.5 * 0.5 =
    // 0.2.
    const Case cases[] = {
        {"shown", true, 1, 1, 2, 0.8f},
        {"panel hidden", false, 1, 1, 0, 0},
        {"outer group at 0", true, 0, 1, 0, 0},
        {"inner group at 0 keeps the panel", true, 1, 0, 1, 0},
        {"groups multiply", true, 0.5f, 0.5f, 2, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderScene s;
        Image* panel = s.AddImage("panel", {0, 0}, {500, 500}, ArtNames::Panel, Color::White());
        Image* inner = s.AddImage("inner", {0, 0}, {100, 100}, nullptr, Color{1, 1, 1, 0.8f}, &panel->entity());
        {
            Engine::BuildScope scope;
            panel->entity().AddComponent<CanvasGroup>()->alpha = c.outerAlpha;
            inner->entity().AddComponent<CanvasGroup>()->alpha = c.innerAlpha;
        }
        panel->entity().SetActive(c.active);
        RenderList list;
        list.Build(s.engine);
        // Has to be an ASSERT: index 2 is read below and exists only if both images were drawn.
        ASSERT_EQ(static_cast<int>(list.Commands().size()) - 1, c.expectedCommands);
        if (c.expectedCommands == 2) {
            EXPECT_NEAR(list.Commands()[2].color.a, c.expectedAlpha, 1e-5f);
        }
    }
}

TEST(RenderList, WorldUnitsMapThroughTheCameraWithRotationAndUiFlipsToTopLeft) {
    RenderScene s;   // 20 pixels per unit, origin at the screen centre
    SpriteRenderer* block = s.AddSprite(ArtNames::BlockBelow, {1, 2, 0}, Color::White());
    Image* image = s.AddImage("ui", {0, 270}, {540, 270}, nullptr, Color::White());   // 100 x 50 px, 50 px up
    RenderList list;
    list.Build(s.engine);
    // The centre is pixel (100, 100) and screen y runs down, so world (1, 2) lands on (100 + 20,
    // 100 - 40) = (120, 60). Corner 0 is the top left and corner 2 the bottom right.
    const DrawCommand& b = list.Commands()[1];
    ExpectNear(b.corners[0], {120 - 25, 60 - 25});   // 2.5 units = 50 px
    ExpectNear(b.corners[2], {120 + 25, 60 + 25});
    // 1080 canvas units span the 200 pixels, so 540 by 270 units are 100 by 50 pixels. The 270
    // units upwards move the centre from (100, 100) to (100, 50).
    const DrawCommand& u = list.Commands()[2];
    ExpectNear(u.corners[0], {50, 25});
    ExpectNear(u.corners[2], {150, 75});

    block->transform().SetLocalRotationZ(90);   // counter-clockwise: the picture's top-left goes down-left
    image->entity().SetActive(false);
    list.Build(s.engine);
    // The commands are fetched again because b and u refer to the list as it was before this
    // second Build. Corner 1, the picture's top right, has turned to the top left.
    ExpectNear(list.Commands()[1].corners[0], {120 - 25, 60 + 25});
    ExpectNear(list.Commands()[1].corners[1], {120 - 25, 60 - 25});
}

TEST(RenderList, MaskedSpritesClipToTheActiveMasksAndVanishWithoutOne) {
    RenderScene s;
    SpriteRenderer* masked = s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Color::White());
    masked->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    // Has no mask interaction set, so it is drawn unclipped while the mask is active and stays
    // when the mask is gone.
    s.AddSprite(ArtNames::BlockBelow, {0, 0, 0}, Id(3));
    SpriteMask* mask;
    {
        Engine::BuildScope scope;
        Entity* m = Entity::Create("Mask");
        m->transform().SetLocalPosition({1, 0, 0});
        m->transform().SetLocalScale({2, 1, 1});
        mask = m->AddComponent<SpriteMask>();
        mask->size = {2, 4};
    }
    RenderList list;
    list.Build(s.engine);
    ASSERT_EQ(list.Commands().size(), 3u);
    const DrawCommand& clipped = list.Commands()[1];
    EXPECT_TRUE(clipped.clipped);
    EXPECT_FLOAT_EQ(clipped.clip.x, 80);   // world x from -1 to 3 with the mask's scale
    EXPECT_FLOAT_EQ(clipped.clip.width, 80);
    // The mask is 4 units high around y = 0, so its top edge at +2 is at pixel 100 - 2 * 20 = 60,
    // and its height is 4 * 20 = 80.
    EXPECT_FLOAT_EQ(clipped.clip.y, 60);
    EXPECT_FLOAT_EQ(clipped.clip.height, 80);
    EXPECT_FALSE(list.Commands()[2].clipped);

    mask->entity().SetActive(false);
    list.Build(s.engine);
    // With no active mask the masked sprite gets no command at all, rather than an empty clip.
    EXPECT_EQ(Order(list), (std::vector<int>{3}));
}

TEST(RenderList, SlicedBordersAreFractionsOfTheDrawnSizeAndShrinkWhenTheyDoNotFit) {
    RenderScene s;
    SpriteRenderer* board = s.AddSprite(ArtNames::BoardMask, {0, 0, 0}, Color::White());
    board->size = {4.8f, 9.6f};   // borders of 48 px at 100 px a unit = 0.48 units
    Image* button = s.AddImage("button", {0, 0}, {400, 100}, ArtNames::Button, Color::White());
    button->type = Image::Type::Sliced;   // 60-unit borders in a 100-unit height: 50 each
    RenderList list;
    list.Build(s.engine);
    const DrawCommand& b = list.Commands()[1];
    EXPECT_EQ(b.kind, DrawCommand::Kind::Sliced);
    // 0.48 / 4.8 = 0.1 across and 0.48 / 9.6 = 0.05 down: the same border is a different fraction
    // on each axis.
    EXPECT_NEAR(b.sliceLeft, 0.1f, 1e-5f);
    EXPECT_NEAR(b.sliceTop, 0.05f, 1e-5f);
    const DrawCommand& u = list.Commands()[2];
    EXPECT_EQ(u.kind, DrawCommand::Kind::Sliced);
    // Each axis shrinks by itself: two 60-unit borders fit in the width of 400 and keep their
    // size, while in the height of 100 they would need 120 and are cut to half each.
    EXPECT_NEAR(u.sliceLeft, 60.0f / 400, 1e-5f);
    EXPECT_NEAR(u.sliceBottom, 0.5f, 1e-5f);
    EXPECT_NEAR(u.sliceTop, 0.5f, 1e-5f);
}

// A bar's fill (a sliced pill filled across) keeps its round ends at any value: drawn sliced,
// as wide as the fill, never narrower than it is tall, and not at all when empty.
TEST(RenderList, AFilledSlicedBarIsDrawnWholeAtAnyValue) {
    // The width is in canvas units: 0.5 * 780 = 390, but 0.01 * 780 = 7.8 is raised to the bar's
    // height of 30. A width of 0 stands for nothing drawn.
    struct Case { float amount, width; };
    for (const Case c : {Case{0.5f, 390}, Case{0.01f, 30}, Case{1.0f, 780}, Case{0, 0}}) {
        SCOPED_TRACE(c.amount);
        RenderScene s;
        Image* fill = s.AddImage("fill", {0, 0}, {780, 30}, ArtNames::LvBarFill, Color::White());
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->fillAmount = c.amount;
        RenderList list;
        list.Build(s.engine);
        const auto& cmds = list.Commands();
        // Accepts Filled too, so that a bar drawn the wrong way is found and fails on its kind
        // below.
        const auto it = std::find_if(cmds.begin(), cmds.end(), [](const DrawCommand& d) {
            return d.kind == DrawCommand::Kind::Sliced || d.kind == DrawCommand::Kind::Filled;
        });
        if (c.width == 0) {
            EXPECT_EQ(it, cmds.end());
            continue;
        }
        ASSERT_NE(it, cmds.end());
        EXPECT_EQ(it->kind, DrawCommand::Kind::Sliced);
        // Adds the two edges that meet at corner 0, so this is width plus height, which is why 30
        // is added to the expected width. For the half-full bar that is (390 + 30) * 200 / 1080,
        // about 77.8 pixels.
        const float drawnWidth = std::hypot(it->corners[1].x - it->corners[0].x, it->corners[1].y - it->corners[0].y) +
                                 std::hypot(it->corners[3].x - it->corners[0].x, it->corners[3].y - it->corners[0].y);
        EXPECT_NEAR(drawnWidth, (c.width + 30) * static_cast<float>(Screen::width()) / 1080, 0.5f);
    }
}

TEST(RenderList, PolylinesBecomeSegmentsWithWidthsAndColoursAlongTheirLength) {
    RenderScene s;
    LineRenderer* line = AddLine(s, {{-2, 0, 0}, {0, 0, 0}, {0, 2, 0}}, Color::White(), 0, 0);
    line->startWidth = 0.2f;
    line->endWidth = 0.4f;
    line->startColor = Color{1, 0, 0, 1};
    line->endColor = Color{0, 0, 1, 1};
    RenderList list;
    list.Build(s.engine);
    // Three points make two segments, after the Clear.
    ASSERT_EQ(list.Commands().size(), 3u);
    const DrawCommand& first = list.Commands()[1];
    const DrawCommand& second = list.Commands()[2];
    ExpectNear(first.from, {60, 100});
    ExpectNear(first.to, {100, 100});
    ExpectNear(second.to, {100, 60});
    // Widths are in world units at 20 pixels each: 0.2 gives 4 and 0.4 gives 8. Both segments are
    // 2 units long, so the middle point is halfway, at 6.
    EXPECT_NEAR(first.fromWidth, 4, 1e-4f);
    EXPECT_NEAR(first.toWidth, 6, 1e-4f);   // halfway along
    EXPECT_NEAR(second.toWidth, 8, 1e-4f);
    EXPECT_NEAR(first.toColor.r, 0.5f, 1e-5f);
    // Compared exactly: the second segment must start with the very colour the first ends on, or
    // the joint would show.
    EXPECT_EQ(second.fromColor, first.toColor);
}

TEST(RenderList, TextsCarryTheirStringAndPixelSizeAndEmptyOnesAreSkipped) {
    RenderScene s;
    Entity* e = s.AddElement("label", {0, 0}, {540, 108});
    Text* text;
    {
        Engine::BuildScope scope;
        text = e->AddComponent<Text>();
        text->text = "1,234";
        text->fontSize = 54;   // 10 px on this 200-pixel-wide screen
        text->bold = true;
        text->align = Text::Align::Right;
    }
    RenderList list;
    list.Build(s.engine);
    ASSERT_EQ(list.Commands().size(), 2u);
    const DrawCommand& t = list.Commands()[1];
    EXPECT_EQ(t.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(*t.text, "1,234");
    // 54 canvas units * 200 / 1080 = 10 pixels.
    EXPECT_NEAR(t.fontPixels, 10, 1e-4f);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.align, DrawCommand::Align::Right);

    text->text.clear();
    list.Build(s.engine);
    // Only the Clear is left. t refers to the earlier build and must not be read after the second
    // one.
    EXPECT_EQ(list.Commands().size(), 1u);
}

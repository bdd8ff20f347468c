// Every shape of window or screen gets a whole layout: the HUD's elements keep clear of each
// other, of the board and of the preview block and stay on screen; every overlay's content
// stays on screen and its backdrop covers the whole screen; a phone on its side too narrow to
// play shows the notice instead.
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/TurnUprightCtrl.h"
#include "support/SceneHarness.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    bool Empty() const { return left > right; }
    void Add(const Box& o) {
        left = std::min(left, o.left), bottom = std::min(bottom, o.bottom);
        right = std::max(right, o.right), top = std::max(top, o.top);
    }
    // Boxes that only touch (within half a pixel) do not overlap.
    bool Overlaps(const Box& o) const {
        constexpr float e = 0.5f;
        return left + e < o.right && o.left + e < right && bottom + e < o.top && o.bottom + e < top;
    }
    bool Inside(float w, float h) const { return left >= -0.5f && bottom >= -0.5f && right <= w + 0.5f && top <= h + 0.5f; }
    bool Covers(float w, float h) const { return left <= 0 && bottom <= 0 && right >= w && top >= h; }
};

Box RectBox(const RectTransform& rt) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// What an element draws: its active graphics, texts that show something.
std::vector<Box> Drawn(const Entity& e) {
    std::vector<Graphic*> graphics;
    e.GetComponentsInChildren<Graphic>(graphics, false);
    std::vector<Box> boxes;
    for (const Graphic* g : graphics) {
        if (!g->isActiveAndEnabled()) continue;
        if (const auto* t = dynamic_cast<const Text*>(g); t && t->text.empty()) continue;
        boxes.push_back(RectBox(*g->GetComponent<RectTransform>()));
    }
    return boxes;
}

struct Shape {
    const char* name;
    int width, height;
};

class ScreenShapesTest : public ::testing::TestWithParam<Shape> {
protected:
    static SceneHarness::Options At(const Shape& s) {
        SceneHarness::Options o;
        o.screenWidth = s.width;
        o.screenHeight = s.height;
        return o;
    }

    static Box WorldBox(Vector3 centre, float size) {
        const Camera* camera = Camera::main();
        const Vector3 a = camera->WorldToScreenPoint(centre - Vector3{size / 2, size / 2, 0});
        const Vector3 b = camera->WorldToScreenPoint(centre + Vector3{size / 2, size / 2, 0});
        return {a.x, a.y, b.x, b.y};
    }

    // The HUD's elements, each the one thing a player sees there.
    static void ExpectHudWhole(SceneHarness& h, const std::string& look) {
        SCOPED_TRACE(look);
        const Shape s = GetParam();
        const std::vector<std::vector<std::string>> elements{
            {"PauseButton"}, {"ShopButton"}, {"ScoreText"}, {"RecordCrown", "RecordText"}, {"CoinBar"},
            {"LvBar"}, {"GuideText"}, {"DoubleButton"}, {"DestroyButton"}, {"UndoButton"}, {"StoreNoticeText"}};
        const Box board = WorldBox(h.Find("BoardContainer")->transform().position(), 13.79f);
        const BlockCtrl* preview = h.Board().GetPreviewBlock();
        const Box previewBox = WorldBox(preview->transform().position(), 2.5f * 0.7f);
        std::vector<std::pair<std::string, Box>> shown;
        for (const auto& names : elements) {
            Box box;
            const std::string& name = names.front();
            for (const std::string& part : names) {
                const Entity* e = h.Find(part);
                ASSERT_NE(e, nullptr) << part;
                if (!e->activeInHierarchy()) continue;
                for (const Box& drawn : Drawn(*e)) {
                    // The preview block hangs between the level bar's boxes, above its track.
                    EXPECT_FALSE(drawn.Overlaps(previewBox)) << part << " covers the preview block";
                    box.Add(drawn);
                }
            }
            if (box.Empty()) continue;
            EXPECT_TRUE(box.Inside(s.width, s.height)) << name << " leaves the screen";
            EXPECT_FALSE(box.Overlaps(board)) << name << " covers the board";
            for (const auto& [other, otherBox] : shown) EXPECT_FALSE(box.Overlaps(otherBox)) << name << " on " << other;
            shown.emplace_back(name, box);
        }
        EXPECT_GE(shown.size(), 5u);
        EXPECT_TRUE(board.Inside(s.width, s.height)) << "the board leaves the screen";
        EXPECT_TRUE(previewBox.Inside(s.width, s.height));
    }
};

TEST_P(ScreenShapesTest, TheHudKeepsClearOfEverythingInEveryLook) {
    SceneHarness h(At(GetParam()));
    ExpectHudWhole(h, "waiting");
    h.Press(0, 0);   // the preview block shows over the board while a chain is held
    ASSERT_TRUE(h.Board().GetPreviewBlock()->entity().activeSelf());
    ExpectHudWhole(h, "chain held");
    h.Release();
    h.StepSeconds(1);
    h.Find("MenuBattle")->GetComponent<MenuBattleCtrl>()->SetStateUsingItem(Item::DestoryBlock);
    ExpectHudWhole(h, "item mode");
    h.Find("MenuBattle")->GetComponent<MenuBattleCtrl>()->ToGameOverStatus();
    ExpectHudWhole(h, "out of moves");
}

// Every graphic of every overlay, in each of its looks, stays on screen; what reaches past the
// portrait column is a backdrop and covers all of the screen.
TEST_P(ScreenShapesTest, EveryOverlayFitsAndItsBackdropCoversTheScreen) {
    SceneHarness h(At(GetParam()));
    const Shape s = GetParam();
    for (MenuBaseCtrl* menu : MenuCtrl::Instance->Overlays()) {
        SCOPED_TRACE(menu->entity().name);
        std::vector<Graphic*> graphics;
        menu->entity().GetComponentsInChildren<Graphic>(graphics, true);   // hidden looks too
        ASSERT_FALSE(graphics.empty());
        int backdrops = 0;
        for (const Graphic* g : graphics) {
            const Box box = RectBox(*g->GetComponent<RectTransform>());
            const std::string& name = g->entity().name;
            if (box.Inside(s.width, s.height)) continue;
            EXPECT_TRUE(box.Covers(s.width, s.height)) << name << " leaves the screen without covering it";
            ++backdrops;
        }
        if (menu->entity().name != "MenuStatistics" && menu->entity().name != "MenuCongrats") {
            EXPECT_GE(backdrops, 1) << "a dimming or background that covers the whole screen";
        }
    }
}

TEST_P(ScreenShapesTest, ADimmedMenuTakesTouchesBesideTheColumn) {
    SceneHarness h(At(GetParam()));
    ASSERT_TRUE(h.Click("PauseButton"));
    const Shape s = GetParam();
    // The screen's corners: beside the column on a wide screen, above and below it on a tall one.
    for (const Vector2 p : {Vector2{1, 1}, Vector2{s.width - 1.0f, s.height - 1.0f}}) {
        h.PressAt(p);
        h.ReleaseAt(p);
    }
    EXPECT_TRUE(h.IsActive("MenuPause"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest,
                         ::testing::Values(Shape{"wide21x9", 2520, 1080}, Shape{"wide16x9", 1920, 1080},
                                           Shape{"screen4x3", 1024, 768}, Shape{"square", 960, 960},
                                           Shape{"screen5x4", 1280, 1024}, Shape{"phone9x16", 540, 960},
                                           Shape{"phone9x19_5", 1080, 2340}, Shape{"tablet3x4", 768, 1024},
                                           Shape{"phone390x844", 390, 844}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The notice is for a phone held on its side, never for a desktop window of the same shape.
TEST(TurnUprightTest, OnlyAHandheldScreenTooShortForTheColumnAsksToBeTurned) {
    struct Case {
        int w, h;
        float dpi;
        bool handheld, shows;
    };
    const Case cases[] = {
        {568, 320, 160, true, true},      // small phone on its side: a 180-point column
        {1688, 780, 320, true, true},     // 390 x 844 phone on its side at 2x
        {320, 568, 160, true, false},     // upright
        {1024, 768, 160, true, false},    // a tablet on its side: a 432-point column
        {568, 320, 160, false, false},    // a desktop window
        {2520, 1080, 160, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.handheld ? " handheld" : ""));
        EXPECT_EQ(TurnUprightCtrl::ShouldShow(c.w, c.h, c.dpi, c.handheld), c.shows);
    }
}

TEST(TurnUprightTest, ThePhoneTurnedOnItsSideShowsTheNoticeAndItTakesTheTouches) {
    SceneHarness::Options o;
    o.screenWidth = 320;
    o.screenHeight = 568;
    SceneHarness h(std::move(o));
    Screen::SetHandheld(true);
    h.Step();
    EXPECT_FALSE(h.IsActive("TurnUprightNotice"));

    Screen::SetSize(568, 320);
    h.Step();
    ASSERT_TRUE(h.IsActive("TurnUprightNotice"));
    EXPECT_EQ(h.TextOf("TurnUprightText"), "Turn your phone upright");
    h.SetCell(0, 0, 2), h.SetCell(0, 1, 2);
    h.Chain({{0, 0}, {0, 1}});
    h.StepSeconds(1);
    EXPECT_EQ(h.Values()[0][1], 2) << "the board under the notice took a chain";
    EXPECT_FALSE(h.IsClickable("PauseButton"));

    Screen::SetSize(320, 568);
    h.Step();
    EXPECT_FALSE(h.IsActive("TurnUprightNotice"));
    EXPECT_TRUE(h.IsClickable("PauseButton"));
}

}  // namespace

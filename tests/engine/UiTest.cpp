// UI layout and the hit test: anchors on a canvas that follows the screen, clicks, raycast blocking.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <gtest/gtest.h>

namespace {
constexpr float Dt = 1.0f / 60;

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        // Set before the canvas exists, so that it is laid out for this size from the start. The
        // pixel positions in the tests rely on it.
        Screen::SetSize(540, 960);
        // Holds back waking until the canvas entity has both its RectTransform and its Canvas. It
        // ends with the constructor, so the test bodies find the canvas awake.
        Engine::BuildScope scope;
        canvasEntity = Entity::Create("Canvas");
        canvasEntity->AddComponent<RectTransform>();
        canvas = canvasEntity->AddComponent<Canvas>();
    }
    // Both anchors are put on one point, so sizeDelta is the element's full size and pos its
    // offset from that point, in UI units and not in pixels.
    Entity* Element(const char* name, Entity* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
        Entity* e = Entity::Create(name, parent);
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return e;
    }
    // Takes screen pixels. Both events are queued together, but input hands out one press or
    // release per frame, so two steps are needed for a whole click.
    void Click(Vector2 screen) {
        Input::QueuePress(screen);
        Input::QueueRelease(screen);
        engine.Step(Dt);
        engine.Step(Dt);
    }
    Engine engine;
    Entity* canvasEntity = nullptr;
    Canvas* canvas = nullptr;
};
}

TEST_F(UiTest, CanvasIsReferenceWidthWideAndFollowsTheAspect) {
    // One pixel is two units here, so 960 pixels of height are 1920 units, and the width comes to
    // 1080.
    EXPECT_FLOAT_EQ(canvas->Height(), 1920);
    Entity* top = Element("top", canvasEntity, {0.5f, 1}, {0, -100}, {200, 100});
    // Screen pixels are half the UI units on a 540-pixel-wide screen.
    EXPECT_FLOAT_EQ(top->transform().position().x, 270);
    // Anchored to the top edge, 100 units down: that is 50 pixels, giving 910.
    EXPECT_FLOAT_EQ(top->transform().position().y, 960 - 50);

    canvas->FitScreen(540, 1170);   // a taller phone: the element stays 100 units below the top
    // The width and with it the scale stay the same, so only the height grows: 1170 * 2 = 2340.
    EXPECT_FLOAT_EQ(canvas->Height(), 2340);
    EXPECT_FLOAT_EQ(top->transform().position().y, 1170 - 50);
    EXPECT_FLOAT_EQ(top->GetComponent<RectTransform>()->anchoredPosition().y, -100);
}

TEST_F(UiTest, StretchedAnchorsTakeTheParentSize) {
    Entity* panel = Element("panel", canvasEntity, {0.5f, 0.5f}, {0, 0}, {600, 400});
    Entity* fill = Element("fill", panel, {0, 0}, {0, 0}, {0, 0});
    auto* rt = fill->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With the anchors on opposite corners of the parent, sizeDelta is added to the parent's size:
    // 600 - 20 = 580 and 400 - 20 = 380.
    rt->sizeDelta = {-20, -20};
    EXPECT_FLOAT_EQ(rt->Size().x, 580);
    EXPECT_FLOAT_EQ(rt->Size().y, 380);
}

TEST_F(UiTest, PressAndReleaseOnTheSameButtonClicksOnce) {
    Entity* b = Element("b", canvasEntity, {0.5f, 0.5f}, {0, 0}, {200, 100});
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->AddListener([&] { ++clicks; });
    // The middle of the 540 by 960 screen, where the button is centred. Its 200 by 100 units cover
    // 100 by 50 pixels, so x runs from 220 to 320 and y from 455 to 505.
    Click({270, 480});
    EXPECT_EQ(clicks, 1);
    Click({10, 10});
    EXPECT_EQ(clicks, 1) << "outside the element";

    Input::QueuePress({270, 480});
    // Stepping between the two events lets the press land on the button first. The release then
    // falls outside, and a press alone must not count as a click.
    engine.Step(Dt);
    Input::QueueRelease({10, 10});
    engine.Step(Dt);
    EXPECT_EQ(clicks, 1) << "released elsewhere";
}

TEST_F(UiTest, HitTestSeesTopmostActiveTargetsOnly) {
    Entity* back = Element("back", canvasEntity, {0.5f, 0.5f}, {0, 0}, {400, 400});
    back->AddComponent<Image>();
    Entity* front = Element("front", canvasEntity, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* frontImage = front->AddComponent<Image>();
    EventSystem& ui = engine.UIEvents();
    EXPECT_EQ(ui.RaycastTop({270, 480}), frontImage) << "later siblings are on top";
    EXPECT_EQ(ui.RaycastAll({270, 480}).size(), 2u);

    front->SetActive(false);
    EXPECT_EQ(ui.RaycastTop({270, 480})->entity().name, "back");

    // The group sits on the element itself, so the blocking applies to the image beside it too.
    // With front inactive, nothing is left under the pointer.
    back->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(ui.IsPointerOverUI({270, 480}));

    Entity* text = Element("label", canvasEntity, {0.5f, 0.5f}, {0, 0}, {100, 100});
    text->AddComponent<Text>();
    EXPECT_FALSE(ui.IsPointerOverUI({270, 480})) << "texts are not raycast targets by default";
}

TEST_F(UiTest, NonInteractableGroupSwallowsTheClick) {
    Entity* b = Element("b", canvasEntity, {0.5f, 0.5f}, {0, 0}, {200, 100});
    b->AddComponent<Image>();
    int clicks = 0;
    b->AddComponent<Button>()->AddListener([&] { ++clicks; });
    // Placed on the canvas and not on the button, so the setting has to reach down through the
    // hierarchy.
    canvasEntity->AddComponent<CanvasGroup>()->interactable = false;
    Click({270, 480});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, InputAppliesOnePressOrReleasePerFrame) {
    Input::QueuePress({5, 5});
    Input::QueueMove({6, 6});
    Input::QueueRelease({7, 7});
    // Takes the press and the move after it, but stops before the release. Applying all three at
    // once would hide the press from code that polls once per frame.
    engine.Step(Dt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // 6 shows that the move was applied in the press's frame, and that the release at 7 is still
    // waiting.
    EXPECT_EQ(Input::mousePosition().x, 6);
    engine.Step(Dt);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Nothing is queued any more. The step only ends the one frame for which button-up is true.
    engine.Step(Dt);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

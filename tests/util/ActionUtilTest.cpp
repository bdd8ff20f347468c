// Timed UI actions: when each step runs (first inside the call, t < d versus t <= d guards,
// callbacks a frame after the last step), fades of whole subtrees, the hit test, the drag
// threshold and returning pooled children.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "os/Log.h"
#include "util/ActionUtil.h"
#include "view/PoolCtrl.h"
#include "view/PoolEntityCtrl.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Frame counts in these tests are seconds times 60: 0.5 s is 30 frames.
constexpr float Dt = 1.0f / 60;

// Has no behaviour of its own. The tasks need a component to run on, and they live and die with
// it.
struct Host : Component {};

class ActionUtilTest : public ::testing::Test {
protected:
    ActionUtilTest() {
        // Puts the centre of the screen at pixel 270, 480, where the pointer test aims.
        Screen::SetSize(540, 960);
        {
            Engine::BuildScope scope;
            canvas = Entity::Create("Canvas");
            canvas->AddComponent<RectTransform>();
            canvas->AddComponent<Canvas>();
            host = Entity::Create("Host")->AddComponent<Host>();
        }
        Step();   // so the first step inside a call sees a frame's time
    }
    // The threshold is static and outlives the engine of this test, so it is put back for the next
    // one.
    ~ActionUtilTest() override { ActionUtil::SetDragThreshold(ActionUtil::DefaultDragThreshold); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(Dt);
    }
    // A UI element with an image, centred on `pos` (canvas units) in `parent`.
    Entity* Element(const char* name, Entity* parent, Vector2 pos = {0, 0}, Color color = Color::White()) {
        Entity* e = Entity::Create(name, parent);
        auto* rt = e->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 200};
        rt->SetAnchoredPosition(pos);
        e->AddComponent<Image>()->color = color;
        return e;
    }
    // The entity must carry a Graphic: the pointer is used unchecked, so this cannot be called on
    // the plain grouping entities.
    static float Alpha(Entity* e) { return e->GetComponent<Graphic>()->color.a; }

    // Declared before the engine and so destroyed after it, which means messages written while the
    // engine shuts down are still captured.
    ScopedLogCapture logs;
    Engine engine;
    Entity* canvas = nullptr;
    Host* host = nullptr;
};
}

// ---- delayed calls ----------------------------------------------------------------------

TEST_F(ActionUtilTest, RunActionNeverRunsInTheFrameOfTheCall) {
    struct Case { float delay; int frames; };
    // A delay of 1.3 s is 78 frames. Zero and negative delays still wait one frame, so code after
    // the call runs before the action.
    for (const Case c : {Case{0, 1}, Case{-1, 1}, Case{0.5f, 30}, Case{1.3f, 78}}) {
        int calls = 0;
        ActionUtil::RunAction(host, c.delay, [&] { ++calls; });
        EXPECT_EQ(calls, 0) << c.delay;
        // Stops one frame short of the due one, so the pair of checks pins the exact frame. For a
        // count of 1 it steps not at all.
        Step(c.frames - 1);
        EXPECT_EQ(calls, 0) << c.delay;
        Step();
        EXPECT_EQ(calls, 1) << c.delay;
        Step(10);
        EXPECT_EQ(calls, 1) << "once only";
    }
}

TEST_F(ActionUtilTest, TasksStopWithTheirHost) {
    Entity* target = Entity::Create("target");
    bool called = false;
    ActionUtil::Scale(host, target, {2, 2, 2}, 0.5f, [&] { called = true; });
    Step(5);
    // Six of about thirty steps are done, one in the call and five here, so the scale is near 1.2
    // and a task that kept running would visibly change it.
    const Vector3 halfway = target->transform().localScale();
    EXPECT_GT(halfway.x, 1);
    // The target stays active throughout; it is the host that decides whether the task lives.
    host->entity().SetActive(false);
    Step(60);
    EXPECT_EQ(target->transform().localScale(), halfway);
    host->entity().SetActive(true);
    Step(60);
    EXPECT_EQ(target->transform().localScale(), halfway) << "a stopped task does not come back";
    EXPECT_FALSE(called);

    host->entity().SetActive(false);
    // The host is active again before the next frame, but that does not help: what counts is its
    // state at the moment of the call.
    ActionUtil::RunAction(host, 0, [&] { called = true; });   // an inactive host starts nothing
    host->entity().SetActive(true);
    Step(3);
    EXPECT_FALSE(called);
}

// ---- scales -----------------------------------------------------------------------------

TEST_F(ActionUtilTest, ScaleWithoutDurationOnlyCallsBack) {
    Entity* target = Entity::Create("target");
    for (float duration : {0.0f, -1.0f}) {
        int calls = 0;
        ActionUtil::Scale(host, target, {3, 3, 3}, duration, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << "during the call";
        // The target scale is not set when there is no time to reach it. A caller who wants it
        // must set it, unlike with FadeUI and MoveUI, which land on their target.
        EXPECT_EQ(target->transform().localScale(), Vector3::One());
    }
    ActionUtil::Scale(host, target, {3, 3, 3}, 0, nullptr);   // no callback is fine
}

TEST_F(ActionUtilTest, ScaleStepsOncePerFrameThenCallsBackAFrameLater) {
    Entity* target = Entity::Create("target");
    int calls = 0;
    std::vector<Vector3> seen;
    ActionUtil::Scale(host, target, {2, 2, 2}, 0.2f, [&] { ++calls; });
    seen.push_back(target->transform().localScale());
    // The call itself uses up the current frame's time: 1/60 of 0.2 s is a twelfth of the way, so
    // the scale is already about 1.083.
    EXPECT_FLOAT_EQ(seen.back().x, 1 + Dt / 0.2f) << "the first step runs inside the call";
    // The exact comparison works because the last step lands on the target itself. The limit of
    // 100 ends the loop if it never does.
    while (target->transform().localScale() != Vector3(2, 2, 2) && seen.size() < 100) {
        Step();
        seen.push_back(target->transform().localScale());
    }
    // 0.2 s at 60 frames is twelve steps; rounding in the summed time may add or drop one.
    EXPECT_NEAR(static_cast<double>(seen.size()), 12, 1) << "about twelve steps";
    EXPECT_EQ(calls, 0) << "not in the frame that set the final scale";
    Step();
    EXPECT_EQ(calls, 1);
    Step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionUtilTest, ScaleUIGoesThereAndBackPerLeg) {
    Entity* target = Entity::Create("target");
    std::vector<float> xs;
    // The duration is per leg and the last number counts the legs, so two legs of 0.1 s go up and
    // come back.
    ActionUtil::ScaleUI(host, target, {1.2f, 1.2f, 1.2f}, 0.1f, 2);
    for (int i = 0; i < 30; ++i) {
        // Recorded before stepping, so index 0 holds the scale right after the call, with the
        // first step already in it.
        xs.push_back(target->transform().localScale().x);
        Step();
    }
    const auto top = std::max_element(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(*top, 1.2f) << "the first leg ends on the target";
    // A leg takes six steps and the first is at index 0, so the top is expected at 5 and the
    // return at 11.
    EXPECT_NEAR(static_cast<double>(top - xs.begin()), 5, 1);
    // The search cannot hit the start by mistake, because index 0 is already above 1.
    const auto back = std::find(xs.begin(), xs.end(), 1.0f);
    ASSERT_NE(back, xs.end());
    EXPECT_NEAR(static_cast<double>(back - xs.begin()), 11, 1) << "back at 1 after about 0.2 s";
    EXPECT_EQ(xs.back(), 1.0f);

    ActionUtil::ScaleUI(host, target, {5, 5, 5}, 0.1f, 0);
    ActionUtil::ScaleUI(host, target, {5, 5, 5}, 0.1f, -1);
    Step(10);
    EXPECT_EQ(target->transform().localScale(), Vector3::One()) << "no legs, no change";
}

TEST_F(ActionUtilTest, ScaleEntityRunsItsSegmentsBackToBack) {
    Entity* target = Entity::Create("target");
    std::vector<float> xs;
    // Targets and durations pair up by position: 0.1 s to 1.3, then 0.1 s back to 1.
    ActionUtil::ScaleEntity(host, target, {{1.3f, 1.3f, 1.3f}, {1, 1, 1}}, {0.1f, 0.1f});
    for (int i = 0; i < 20; ++i) {
        xs.push_back(target->transform().localScale().x);
        Step();
    }
    const auto top = std::max_element(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(*top, 1.3f);
    // max_element gives the first highest entry, so an idle frame between the segments would show
    // as a second 1.3 here.
    EXPECT_LT(xs[static_cast<std::size_t>(top - xs.begin()) + 1], 1.3f)
        << "the second segment starts in the frame the first one ends";
    EXPECT_EQ(xs.back(), 1.0f);

    // A segment starts from wherever the scale is when it begins.
    target->transform().SetLocalScale({2, 2, 2});
    ActionUtil::ScaleEntity(host, target, {{1, 1, 1}}, {0.5f});
    // One step of thirty from 2 towards 1 gives about 1.967. A segment that started from a
    // remembered scale of 1 would fail this.
    EXPECT_GT(target->transform().localScale().x, 1.9f);
}

// ---- fades and colours ------------------------------------------------------------------

TEST_F(ActionUtilTest, FadeUIFadesEveryGraphicFromItsOwnAlpha) {
    Entity* panel = Element("panel", canvas, {0, 0}, Color(1, 0, 0, 1));
    Entity* plain = Entity::Create("plain", panel);   // no graphic; its child still fades
    Entity* label = Entity::Create("label", plain);
    label->AddComponent<Text>()->color = Color(0, 0, 1, 0.2f);
    Entity* hidden = Element("hidden", panel, {0, 0}, Color(0, 1, 0, 0.6f));
    hidden->SetActive(false);

    // The numbers are duration, target alpha and delay, in that order.
    ActionUtil::FadeUI(host, panel, 0.5f, 0, 0);
    Step(14);   // 15 steps: halfway
    // Each graphic has its own start value: halfway, 0.2 has become 0.1 and 0.6 has become 0.3.
    // One alpha shared by the subtree would give three equal numbers.
    EXPECT_NEAR(Alpha(panel), 0.5f, 1e-4);
    EXPECT_NEAR(Alpha(label), 0.1f, 1e-4);
    EXPECT_NEAR(Alpha(hidden), 0.3f, 1e-4) << "inactive children fade too";
    EXPECT_EQ(panel->GetComponent<Graphic>()->color.r, 1) << "the colour stays";
    Step(20);
    EXPECT_EQ(Alpha(panel), 0);
    EXPECT_EQ(Alpha(label), 0);
    EXPECT_EQ(Alpha(hidden), 0);
}

TEST_F(ActionUtilTest, FadeUIWithADelayWaitsFirstAndWithoutDurationSetsAtOnce) {
    Entity* panel = Element("panel", canvas, {0, 0}, Color(1, 1, 1, 0));
    ActionUtil::FadeUI(host, panel, 0.2f, 1, 0.5f);
    // The delay of 0.5 s is 30 frames, so after 29 nothing may have changed. The next 20 cover the
    // end of the wait and the twelve steps of the fade.
    Step(29);
    EXPECT_EQ(Alpha(panel), 0);
    Step(20);
    EXPECT_EQ(Alpha(panel), 1);

    ActionUtil::FadeUI(host, panel, 0, 0.25f, 0);
    EXPECT_EQ(Alpha(panel), 0.25f) << "a zero-length fade lands during the call";
}

TEST_F(ActionUtilTest, FadeOutUIHidesAfterDurationAndDelay) {
    Entity* panel = Element("panel", canvas);
    Element("child", panel);
    // The fade starts at once and takes 0.3 s; the delay of 1 s comes after it and postpones only
    // the hiding. In FadeUI the delay comes before the fade.
    ActionUtil::FadeOutUI(host, panel, 0.3f, 1, false);
    Step(19);
    EXPECT_EQ(Alpha(panel), 0);
    EXPECT_EQ(Alpha(panel->GetChild(0)), 0);
    EXPECT_TRUE(panel->activeSelf());
    // 1.3 s is 78 frames. With 19 already taken this stops at frame 77, the last one in which the
    // panel is active.
    Step(77 - 19);
    EXPECT_TRUE(panel->activeSelf()) << "not before 1.3 s";
    Step();
    EXPECT_FALSE(panel->activeSelf()) << "1.3 s after the call";

    Entity* kept = Element("kept", canvas);
    // With true the panel is left active at alpha 0, so whoever asks for this has to deactivate
    // it.
    ActionUtil::FadeOutUI(host, kept, 0.3f, 1, true);
    Step(120);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(Alpha(kept), 0);
}

TEST_F(ActionUtilTest, SetUIOpacityAndColourReachTheWholeSubtree) {
    Entity* panel = Element("panel", canvas, {0, 0}, Color(1, 0, 0, 1));
    // An entity without a graphic and an inactive one lie on the way down; neither may stop the
    // walk through the subtree.
    Entity* plain = Entity::Create("plain", panel);
    Entity* deep = Element("deep", plain, {0, 0}, Color(0, 1, 0, 1));
    deep->SetActive(false);

    ActionUtil::SetUIOpacity(panel, 0.4f);
    EXPECT_EQ(panel->GetComponent<Graphic>()->color, Color(1, 0, 0, 0.4f));
    EXPECT_EQ(deep->GetComponent<Graphic>()->color, Color(0, 1, 0, 0.4f));

    // Unlike SetUIOpacity this replaces all four channels, so the 0.4 set before is lost and the
    // alpha becomes 0.9.
    ActionUtil::SetUIColor(panel, Color(0.5f, 0.5f, 0.5f, 0.9f));
    EXPECT_EQ(panel->GetComponent<Graphic>()->color, Color(0.5f, 0.5f, 0.5f, 0.9f));
    EXPECT_EQ(deep->GetComponent<Graphic>()->color, Color(0.5f, 0.5f, 0.5f, 0.9f));
}

TEST_F(ActionUtilTest, ARunningFadeOverwritesARecolour) {
    Entity* panel = Element("panel", canvas, {0, 0}, Color(1, 0, 0, 1));
    ActionUtil::FadeUI(host, panel, 0.5f, 0, 0);
    // The fade took its copy of the red during its first step inside the call, so the blue lasts
    // only until its next step. A recolour has to come before the fade starts or after it ends.
    ActionUtil::SetUIColor(panel, Color(0, 0, 1, 1));
    Step();
    const Color c = panel->GetComponent<Graphic>()->color;
    EXPECT_EQ(c.r, 1) << "the fade keeps writing the colour it captured";
    EXPECT_EQ(c.b, 0);
}

TEST_F(ActionUtilTest, SpriteFadesCallBackLikeScale) {
    auto* sprite = Entity::Create("sprite")->AddComponent<SpriteRenderer>();
    sprite->color = Color(0.2f, 0.4f, 0.6f, 1);
    int calls = 0;
    // As with Scale, a zero duration calls back during the call and leaves the alpha alone.
    ActionUtil::FadeSpriteRender(host, sprite, 0, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sprite->color.a, 1);

    ActionUtil::FadeSpriteRender(host, sprite, 0, 0.1f, [&] { ++calls; });
    int frames = 0;
    while (sprite->color.a != 0 && frames < 20) {
        Step();
        ++frames;
    }
    // The fade takes six steps of which the first ran in the call, leaving five to count.
    EXPECT_NEAR(frames, 5, 1);
    EXPECT_EQ(sprite->color, Color(0.2f, 0.4f, 0.6f, 0)) << "the captured colour with the target alpha";
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_EQ(calls, 2) << "a frame after the last step";
}

TEST_F(ActionUtilTest, FadeInOutSpriteFadesInOnceOrPulsesForever) {
    Entity* once = Entity::Create("once");
    once->AddComponent<SpriteRenderer>();
    Entity* pulse = Entity::Create("pulse");
    pulse->AddComponent<SpriteRenderer>();
    // The first three numbers are the fade time and the two waits in seconds. The 0.8 that both
    // sprites reach is not among the arguments.
    ActionUtil::FadeInOutSprite(host, once, 0.5f, 0.2f, 0.2f, false);
    ActionUtil::FadeInOutSprite(host, pulse, 0.5f, 0.2f, 0.2f, true);
    EXPECT_LT(once->GetComponent<SpriteRenderer>()->color.a, 0.1f) << "starts near 0 whatever it was";
    // 40 frames are 0.67 s: past the fade-in of 0.5 s and still inside the hold that ends at 0.7
    // s.
    Step(40);   // faded in and held
    EXPECT_FLOAT_EQ(once->GetComponent<SpriteRenderer>()->color.a, 0.8f);
    EXPECT_FLOAT_EQ(pulse->GetComponent<SpriteRenderer>()->color.a, 0.8f);
    // At 70 frames, 1.17 s, the pulse is near the end of its fade-out, while the single fade stays
    // where it ended.
    Step(30);   // the pulse is fading out again
    EXPECT_FLOAT_EQ(once->GetComponent<SpriteRenderer>()->color.a, 0.8f);
    EXPECT_LT(pulse->GetComponent<SpriteRenderer>()->color.a, 0.6f);
    Step(60);
    EXPECT_GT(pulse->GetComponent<SpriteRenderer>()->color.a, 0.0f) << "and in again";
}

// ---- moves ------------------------------------------------------------------------------

TEST_F(ActionUtilTest, MoveUIReachesItsTargetAndMoveXUIKeepsY) {
    auto* rt = Element("panel", canvas, {10, 20})->GetComponent<RectTransform>();
    // A zero duration still takes one step, which lands on the target.
    ActionUtil::MoveUI(host, rt, {100, -50}, 0);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, -50)) << "in its single step, during the call";

    // The 0.25 s take 15 frames, so 20 leave some room. The y of -50 comes from the move before
    // and must survive.
    ActionUtil::MoveXUI(host, rt, 300, 0.25f);
    Step(20);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 300);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -50);
}

TEST_F(ActionUtilTest, MoveEntityStartsFromWhereTheEntityIsAfterTheDelay) {
    Entity* parent = Entity::Create("parent");
    // The offset makes local and world positions differ: a move to local zero would end at 100, 0,
    // 0 and fail the last check.
    parent->transform().SetLocalPosition({100, 0, 0});
    Entity* e = Entity::Create("e", parent);
    // Delay and duration are both 0.5 s: 30 frames of waiting, then 30 of moving.
    ActionUtil::MoveEntity(host, e, {0, 0, 0}, 0.5f, 0.5f);
    Step(10);
    EXPECT_EQ(e->transform().position(), Vector3(100, 0, 0)) << "still waiting";
    // Moved during the wait, so a start position captured in the call would miss the 60.
    e->transform().SetPosition({100, 60, 0});
    Step(20);   // the wait is over and the first step is taken
    Step(15);
    // The way from 60 to 0 goes in steps of 2, so the tolerance of 2.5 allows for one step more or
    // less.
    EXPECT_NEAR(e->transform().position().y, 30, 2.5) << "halfway from where it was at the end of the wait";
    Step(30);
    EXPECT_EQ(e->transform().position(), Vector3(0, 0, 0)) << "world position";
}

// ---- pointer, drag threshold, pools -----------------------------------------------------

TEST_F(ActionUtilTest, PointerOverUIIsAnyRaycastTargetUnderThePointer) {
    Entity* button = Element("button", canvas, {0, 0});   // 100 px square at the centre
    // Queued input takes effect in the next Step, so each move needs one before the question is
    // asked.
    Input::QueueMove({270, 480});
    Step();
    EXPECT_TRUE(ActionUtil::IsPointerOverUIObject());
    Input::QueueMove({10, 10});
    Step();
    EXPECT_FALSE(ActionUtil::IsPointerOverUIObject());

    Input::QueueMove({270, 480});
    Step();
    // No Step follows: the flag is read when the question is asked, not when the pointer last
    // moved.
    button->GetComponent<Graphic>()->raycastTarget = false;
    EXPECT_FALSE(ActionUtil::IsPointerOverUIObject()) << "only raycast targets count";
}

TEST_F(ActionUtilTest, DragThresholdGrowsWithDensityAndNeverShrinks) {
    struct Case { float dpi; int times; int expected; };
    // The factor is dpi / 160, applied to the current threshold: 480 dpi turns 10 into 30, and 320
    // dpi turns it into 20 and on a second call into 40. At 120 dpi the factor would be 0.75, and
    // the threshold stays at 10.
    const Case cases[] = {{480, 1, 30}, {320, 1, 20}, {320, 2, 40}, {160, 1, 10}, {120, 3, 10}, {240, 1, 15}};
    for (const Case& c : cases) {
        // Repeated calls add up, so each case has to start from the default.
        ActionUtil::SetDragThreshold(ActionUtil::DefaultDragThreshold);
        Screen::SetDpi(c.dpi);
        for (int i = 0; i < c.times; ++i) ActionUtil::FixDragThreshold();
        EXPECT_EQ(ActionUtil::GetDragThreshold(), c.expected) << c.dpi << " dpi, " << c.times << " times";
    }
}

TEST_F(ActionUtilTest, SafeReleaseChildInPoolReturnsOnlyTaggedDirectChildren) {
    {
        Engine::BuildScope scope;
        auto* pools = Entity::Create("PoolCtrl")->AddComponent<PoolCtrl>();
        // The pool holds three coins and the test takes all of them, so the available count at the
        // end shows exactly how many came back.
        pools->poolDataArray = {{EntityType::Coin, [] { return Entity::Create("Coin"); }, 3}};
    }
    Entity* block = Entity::Create("block");
    Entity* a = PoolCtrl::Instance->GetObject(EntityType::Coin);
    Entity* b = PoolCtrl::Instance->GetObject(EntityType::Coin);
    Entity* grand = PoolCtrl::Instance->GetObject(EntityType::Coin);
    a->transform().SetParent(&block->transform());
    // Placed between the two coins, so a walk that stopped at the first untagged child would leave
    // b active.
    Entity* untagged = Entity::Create("untagged", block);
    b->transform().SetParent(&block->transform());
    grand->transform().SetParent(&untagged->transform());

    ActionUtil::SafeReleaseChildInPool(block);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // The coins stay children of the block after their return, so the list of children does not
    // change while it is being walked.
    EXPECT_EQ(a->parent(), block) << "not detached";
    EXPECT_EQ(b->parent(), block);
    EXPECT_TRUE(untagged->activeSelf());
    EXPECT_TRUE(grand->activeSelf()) << "grandchildren are not looked at";
    // Two of three are back; the one below the untagged child is still out.
    EXPECT_EQ(PoolCtrl::Instance->GetAvaiableCount(EntityType::Coin), 2);
    // The untagged child must be passed over quietly, not handed to the pool and turned down
    // there.
    EXPECT_FALSE(logs.sink.Contains("Object Is Not In Pool"));
}

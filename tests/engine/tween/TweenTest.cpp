// Single tweens: timing against the frame step, ease, start values, delay, loops, punch,
// killing and the time base.
#include "TweenFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>
#include <cmath>

namespace {
// These tests make one or a few tweens, step the engine a counted number of frames, and check the
// tweened value and the completion callback at chosen points. Expected values follow from
// progress, which is frames times 1/60 s over the duration, passed through the ease; tests that
// want plain fractions set a linear ease, the others reckon with OutQuad. Values in mid-flight are
// mostly compared within a tolerance, while end values are compared exactly, because a tween must
// land on its goal and not merely near it. Locals written by setters or callbacks are captured by
// reference, so they have to outlive the steps that run them.
class TweenTest : public TweenFixture {};

// Runs a callable once, from inside the next component Update.
class RunInUpdate : public Component {
public:
    // Empty means nothing to do; assigning it again arms the component for another run.
    std::function<void()> action;

protected:
    void Update() override {
        if (!action) return;
        // Taken out and cleared before the call, so an action that assigns a new one does not have
        // it wiped afterwards. The explicit null is needed because a moved-from std::function is
        // not guaranteed to be empty.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};
}

// Also at 50 frames a second, whose step in floats is a hair short of 0.02 s.
TEST_F(TweenTest, MoveArrivesExactlyInTheFrameItsDurationIsReached) {
    struct Case { float step; float duration; int frames; };
    const Vector3 goal{10, -4, 0};
    // The frame count is duration over step: 0.3 s is 18 frames at 1/60 s and 15 at 0.02 s.
    // Fifteen steps of 0.02f add up to slightly less than 0.3f, yet the move must still finish in
    // the fifteenth. A zero duration completes in the first step, not on creation.
    const Case cases[] = {{kFrame, 0.3f, 18}, {kFrame, 0.5f, 30}, {kFrame, 2.5f, 150}, {kFrame, kFrame, 1},
                          {kFrame, 0, 1},     {0.02f, 0.3f, 15},  {0.02f, 1.0f, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at steps of " << c.step);
        Entity* e = Entity::Create("block");
        e->transform().SetPosition({1, 2, 0});
        bool done = false;
        tw::Move(e->transform(), goal, c.duration)->OnComplete([&] { done = true; });
        // Steps the engine directly because the step size varies by case, so the fixture's frame
        // counter stays still and completion is kept in a local flag. With a count of 1 the loop
        // does nothing and the checks below see the tween before any step.
        for (int i = 1; i < c.frames; ++i) engine.Step(c.step);
        EXPECT_FALSE(done);
        EXPECT_NE(e->transform().position(), goal);
        engine.Step(c.step);
        EXPECT_TRUE(done);
        EXPECT_EQ(e->transform().position(), goal);
        EXPECT_EQ(engine.Tweens().ActiveCount(), 0u) << "discarded when complete";
        Entity::Destroy(e);
        // Lets the destroy take effect before the next case begins.
        engine.Step(c.step);
    }
}

TEST_F(TweenTest, ATweenStartedDuringAFrameFirstMovesInTheNext) {
    Entity* e = Entity::Create("host");
    auto* host = e->AddComponent<RunInUpdate>();
    float v = -1;
    host->action = [&] { tw::To(0, 1, 0.1f, Into(v))->SetEase(Ease::Linear)->OnComplete(Record("done")); };
    Step();   // created in frame 1's update, before the tweens advance
    EXPECT_EQ(v, -1);
    Step();
    // One of the six frames of 0.1 s has been played, so the creation frame counted for nothing.
    EXPECT_NEAR(v, 1.0f / 6, 1e-5);
    Step(5);
    // Created in frame 1 and played in frames 2 to 7.
    EXPECT_EQ(FrameOf("done"), 7);
    EXPECT_EQ(v, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float eased = -1, linear = -1;
    tw::To(0, 1, 1, Into(eased));
    tw::To(0, 1, 1, Into(linear))->SetEase(Ease::Linear);
    Step(30);
    // OutQuad is 1 - (1 - t)², so half-way gives 1 - 0.25 = 0.75, and t = 0.75 below gives 1 -
    // 0.0625 = 0.9375.
    EXPECT_NEAR(eased, 0.75f, 1e-4);
    EXPECT_NEAR(linear, 0.5f, 1e-4);
    Step(15);
    EXPECT_NEAR(eased, 0.9375f, 1e-4);
}

// Every kind of property tween, on an entity under a moved and scaled parent. The value is
// changed after the tween is made: the tween must start from what it finds when it plays.
TEST_F(TweenTest, EachPropertyTweenStartsFromTheValueItFindsAndEndsOnItsTarget) {
    // One kind of tween: `make` starts it with a duration of 1 s, `write` sets the property by
    // hand, and `read` returns the single component that is compared. `from` is what gets written
    // after creation, `to` is the tween's goal as `read` sees it.
    struct Case {
        const char* name;
        std::function<Tween*(Entity&)> make;
        std::function<float(Entity&)> read;
        std::function<void(Entity&, float)> write;
        float from, to;
    };
    const Case cases[] = {
        {"Move (world)", [](Entity& e) { return tw::Move(e.transform(), {120, 0, 0}, 1); },
         [](Entity& e) { return e.transform().position().x; },
         [](Entity& e, float v) { e.transform().SetPosition({v, 0, 0}); }, 104, 120},
        {"LocalMove", [](Entity& e) { return tw::LocalMove(e.transform(), {5, 0, 0}, 1); },
         [](Entity& e) { return e.transform().localPosition().x; },
         [](Entity& e, float v) { e.transform().SetLocalPosition({v, 0, 0}); }, 1, 5},
        {"MoveY", [](Entity& e) { return tw::MoveY(e.transform(), 50, 1); },
         [](Entity& e) { return e.transform().position().y; },
         [](Entity& e, float v) { e.transform().SetPosition({100, v, 0}); }, 10, 50},
        {"AnchorPos", [](Entity& e) { return tw::AnchorPos(*e.GetComponent<RectTransform>(), {7, 3}, 1); },
         [](Entity& e) { return e.GetComponent<RectTransform>()->anchoredPosition().x; },
         [](Entity& e, float v) { e.GetComponent<RectTransform>()->SetAnchoredPosition({v, 3}); }, -1, 7},
        {"Scale", [](Entity& e) { return tw::Scale(e.transform(), 3, 1); },
         [](Entity& e) { return e.transform().localScale().y; },
         [](Entity& e, float v) { e.transform().SetLocalScale({v, v, v}); }, 0.5f, 3},
        {"Rotate", [](Entity& e) { return tw::Rotate(e.transform(), 90, 1); },
         [](Entity& e) { return e.transform().localRotationZ(); },
         [](Entity& e, float v) { e.transform().SetLocalRotationZ(v); }, 10, 90},
        {"Fade image", [](Entity& e) { return tw::Fade(*e.GetComponent<Image>(), 0, 1); },
         [](Entity& e) { return e.GetComponent<Image>()->color.a; },
         [](Entity& e, float v) { e.GetComponent<Image>()->color.a = v; }, 0.8f, 0},
        {"Fade sprite", [](Entity& e) { return tw::Fade(*e.GetComponent<SpriteRenderer>(), 1, 1); },
         [](Entity& e) { return e.GetComponent<SpriteRenderer>()->color.a; },
         [](Entity& e, float v) { e.GetComponent<SpriteRenderer>()->color.a = v; }, 0.2f, 1},
        {"Fade group", [](Entity& e) { return tw::Fade(*e.GetComponent<CanvasGroup>(), 0, 1); },
         [](Entity& e) { return e.GetComponent<CanvasGroup>()->alpha; },
         [](Entity& e, float v) { e.GetComponent<CanvasGroup>()->alpha = v; }, 0.6f, 0},
        {"ColorTo image", [](Entity& e) { return tw::ColorTo(*e.GetComponent<Image>(), Color(1, 0, 0), 1); },
         [](Entity& e) { return e.GetComponent<Image>()->color.g; },
         [](Entity& e, float v) { e.GetComponent<Image>()->color.g = v; }, 0.4f, 0},
        {"ColorTo sprite", [](Entity& e) { return tw::ColorTo(*e.GetComponent<SpriteRenderer>(), Color(0, 1, 0), 1); },
         [](Entity& e) { return e.GetComponent<SpriteRenderer>()->color.r; },
         [](Entity& e, float v) { e.GetComponent<SpriteRenderer>()->color.r = v; }, 0.4f, 0},
    };
    Entity* parent = Entity::Create("parent");
    // With the scale below, world x is 100 + 2 * local x, so a tween that mixed up world and local
    // space would miss its numbers.
    parent->transform().SetLocalPosition({100, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* e = Entity::Create(c.name, parent);
        // Every entity gets all the components, so any row of the table can run on it.
        e->AddComponent<RectTransform>();
        e->AddComponent<Image>();
        e->AddComponent<SpriteRenderer>();
        e->AddComponent<CanvasGroup>();
        c.make(*e)->OnComplete(Record(c.name));
        c.write(*e, c.from);
        Step(30);
        // Half of the 1 s under the default OutQuad covers 0.75 of the way: the world move from
        // 104 to 120 stands at 116.
        EXPECT_NEAR(c.read(*e), c.from + 0.75f * (c.to - c.from), 1e-3);
        Step(30);
        EXPECT_EQ(c.read(*e), c.to);
        EXPECT_EQ(CountOf(c.name), 1);
    }
    // Child 0 belongs to the first case, since the entities are not destroyed between cases. World
    // 120 is local (120 - 100) / 2 = 10.
    EXPECT_EQ(parent->GetChild(0)->transform().localPosition().x, 10) << "a world move ends at world 120";
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    Entity* e = Entity::Create("e");
    tw::LocalMove(e->transform(), {10, 0, 0}, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear)->OnComplete(Record("done"));
    // The delay is 30 frames, so this stops one frame before it ends.
    Step(29);
    EXPECT_EQ(e->transform().localPosition().x, 0);
    e->transform().SetLocalPosition({4, 0, 0});   // moved by someone else during the delay
    Step();
    // The delay ends in this frame: the move picks up 4 as its start but has not yet covered any
    // distance.
    EXPECT_EQ(e->transform().localPosition().x, 4);
    Step(15);
    // Half-way from 4 to 10. A start read on creation would have given 5 here.
    EXPECT_NEAR(e->transform().localPosition().x, 7, 1e-4);
    Step(15);
    // 30 frames of delay plus 30 of movement.
    EXPECT_EQ(FrameOf("done"), 60);
    EXPECT_EQ(e->transform().localPosition().x, 10);
}

TEST_F(TweenTest, RestartLoopsJumpBackAndCompleteOnceAfterTheLast) {
    float v = -1;
    tw::To(0, 1, 0.5f, Into(v))->SetEase(Ease::Linear)->SetLoops(3)->OnComplete(Record("done"));
    Step(29);
    EXPECT_NEAR(v, 29.0f / 30, 1e-4);
    // Goes from frame 29 to 31 without checking frame 30, so the value shown at the loop boundary
    // itself is left open.
    Step(2);
    EXPECT_NEAR(v, 1.0f / 30, 1e-4) << "second loop starts over";
    // Ends at frame 89, one short of three loops of 30 frames.
    Step(58);
    EXPECT_TRUE(fired.empty());
    Step();
    EXPECT_EQ(v, 1);
    EXPECT_EQ(fired, (std::vector<Fired>{{"done", 90}}));
}

TEST_F(TweenTest, YoyoLoopsPlayBackAndEndWhereTheyBegan) {
    float v = -1;
    tw::To(0, 1, 0.5f, Into(v))->SetEase(Ease::Linear)->SetLoops(2, LoopType::Yoyo)->OnComplete(Record("done"));
    Step(15);
    EXPECT_NEAR(v, 0.5f, 1e-4);
    Step(15);
    EXPECT_EQ(v, 1);
    Step(10);
    // Ten of the 30 frames back have been played: 1 - 10/30.
    EXPECT_NEAR(v, 2.0f / 3, 1e-4) << "on its way back";
    Step(20);
    // An even number of yoyo loops finishes on the start value, so completing must not force the
    // value to the goal of 1.
    EXPECT_EQ(v, 0);
    EXPECT_EQ(fired, (std::vector<Fired>{{"done", 60}}));
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    float restart = -1, yoyo = -1;
    tw::To(0, 1, 0.5f, Into(restart))->SetEase(Ease::Linear)->SetLoops(-1)->OnComplete(Record("restart"));
    tw::To(0, 1, 0.5f, Into(yoyo))->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->OnComplete(Record("yoyo"));
    // 200 loops of 30 frames plus half a loop. The tolerance below is wider than in the short
    // tests, which leaves room for rounding over thousands of float steps.
    Step(6000 + 15);
    EXPECT_NEAR(restart, 0.5f, 1e-3);
    EXPECT_NEAR(yoyo, 0.5f, 1e-3);
    Step(10);
    // The middle of a loop reads 0.5 in either direction, so ten more frames are needed to tell
    // them apart: forwards gives 25/30, backwards would give 5/30. Loops count from 0, and even
    // ones play forwards.
    EXPECT_NEAR(yoyo, 0.5f + 10.0f / 30, 1e-3) << "loop 200 plays forwards";
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(engine.Tweens().ActiveCount(), 2u);
}

TEST_F(TweenTest, PunchSwingsAroundItsStartAndSettlesExactlyOnIt) {
    // 1.052 has no exact float form, so adding an offset and taking it off again could miss it by
    // a rounding error; the last check demands exact equality.
    const Vector3 start{1.052f, 1.052f, 1};
    for (float elasticity : {1.0f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        Entity* e = Entity::Create("block");
        e->transform().SetLocalScale(start);
        bool done = false;
        tw::PunchScale(e->transform(), {0.4f, 0.4f, 0}, 0.5f, 5, elasticity)->OnComplete([&] { done = true; });
        float lowest = start.x, highest = start.x;
        // Stops at frame 29 of 30, so the extremes come from the swing and the settling frame is
        // checked by itself.
        for (int i = 0; i < 29; ++i) {
            Step();
            lowest = std::min(lowest, e->transform().localScale().x);
            highest = std::max(highest, e->transform().localScale().x);
        }
        EXPECT_FALSE(done);
        EXPECT_GT(highest, start.x + 0.2f);
        // With elasticity 1 the scale must dip below 0.952. With 0 it may not go under the start,
        // apart from 1e-6 for rounding.
        if (elasticity > 0) EXPECT_LT(lowest, start.x - 0.1f) << "swings back past the start";
        else EXPECT_GE(lowest, start.x - 1e-6f) << "no swing past the start";
        Step();
        EXPECT_TRUE(done);
        EXPECT_EQ(e->transform().localScale(), start);
    }
}

TEST_F(TweenTest, ASnappingPunchMovesInWholeUnitsOnly) {
    Entity* snapped = Entity::Create("snapped");
    Entity* smooth = Entity::Create("smooth");
    snapped->transform().SetLocalPosition({3, 5, 0});
    smooth->transform().SetLocalPosition({3, 5, 0});
    tw::PunchPosition(snapped->transform(), {0, 10, 0}, 1, 1, 2, true);
    // The same punch without the final flag, as a control: if it passes between whole units, the
    // whole values of the other one come from snapping.
    tw::PunchPosition(smooth->transform(), {0, 10, 0}, 1, 1, 2);
    bool smoothWasBetween = false;
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        const Vector3 p = snapped->transform().localPosition();
        EXPECT_EQ(p.y, std::round(p.y)) << "frame " << i;
        EXPECT_EQ(p.x, 3);
        highest = std::max(highest, p.y);
        const float y = smooth->transform().localPosition().y;
        smoothWasBetween = smoothWasBetween || y != std::round(y);
    }
    EXPECT_TRUE(smoothWasBetween) << "without snapping the punch passes between units";
    // A punch that never moved would pass the whole-number check as well, so it must also rise
    // more than 3 units above its start of 5.
    EXPECT_GT(highest, 8) << "the snapped punch still rises";
    EXPECT_EQ(snapped->transform().localPosition().y, 5) << "and settles on its start";
}

TEST_F(TweenTest, AnEndlessPunchIsBackOnItsStartAtEveryLoopEnd) {
    Entity* e = Entity::Create("themeImage");
    const Vector3 start{30, 40, 0};
    e->transform().SetLocalPosition(start);
    tw::PunchPosition(e->transform(), {0, 10, 0}, 1, 1, 2)->SetLoops(-1);
    // Each pass is one loop of 60 frames, split 20 and 40. Exact equality after five loops shows
    // that no error builds up from one loop to the next.
    for (int loop = 1; loop <= 5; ++loop) {
        Step(20);
        EXPECT_NE(e->transform().localPosition(), start);
        EXPECT_EQ(e->transform().localPosition().x, start.x) << "only along the punch";
        Step(40);
        EXPECT_EQ(e->transform().localPosition(), start);
    }
}

TEST_F(TweenTest, KillingByTargetStopsItsTweensOrFinishesThem) {
    Entity* a = Entity::Create("a");
    Entity* b = Entity::Create("b");
    tw::LocalMove(a->transform(), {10, 0, 0}, 1)->OnComplete(Record("a move"));
    tw::Scale(a->transform(), 2, 1)->OnComplete(Record("a scale"));
    tw::LocalMove(b->transform(), {10, 0, 0}, 1)->OnComplete(Record("b move"));
    Step(30);
    // Returns how many tweens were stopped, here the move and the scale. They stay where frame 30
    // left them: 0.75 of the way, so 7.5 and 1.75.
    EXPECT_EQ(tw::Kill(a), 2);
    const Vector3 stopped = a->transform().localPosition();
    EXPECT_NEAR(stopped.x, 7.5f, 1e-3);
    EXPECT_EQ(tw::Kill(b, true), 1);
    EXPECT_EQ(b->transform().localPosition().x, 10) << "completing jumps to the end";
    // The completing kill runs the callback inside the call, between steps, so it is recorded
    // under the last frame played. The plain kill of `a` runs none.
    EXPECT_EQ(fired, (std::vector<Fired>{{"b move", 30}}));
    Step(60);
    EXPECT_EQ(a->transform().localPosition(), stopped);
    EXPECT_EQ(a->transform().localScale().x, 1.75f);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(tw::Kill(a), 0);
}

TEST_F(TweenTest, KillWithCompleteOnATweenThatHasNotPlayedEndsIt) {
    Entity* e = Entity::Create("e");
    Tween* t = tw::LocalMove(e->transform(), {3, 0, 0}, 1)->OnComplete(Record("done"));
    // No step has run yet, so the kill must place the entity on the goal and run the callback by
    // itself. `t` is not used afterwards, since an ended tween's object may be handed to a later
    // tween.
    t->Kill(true);
    EXPECT_EQ(e->transform().localPosition().x, 3);
    EXPECT_EQ(CountOf("done"), 1);
    // Passes frame 60, where the move would have ended, to show that it does not complete again.
    Step(90);
    EXPECT_EQ(CountOf("done"), 1);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeStands) {
    float game = -1, real = -1;
    tw::To(0, 1, 0.5f, Into(game))->SetEase(Ease::Linear);
    tw::To(0, 1, 0.5f, Into(real))->SetEase(Ease::Linear)->SetUpdate(true)->OnComplete(Record("real"));
    // Set before the first step, so the game-time tween never gets any time; the steps themselves
    // still pass 1/60 s, which the tween with SetUpdate(true) runs on.
    engine.clock.timeScale = 0;
    Step(30);
    // 0 and not -1: the tween has started and written its start value, but it does not advance.
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(FrameOf("real"), 30);
}

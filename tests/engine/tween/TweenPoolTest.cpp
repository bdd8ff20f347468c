// Tween objects are reused: once play is warm no new ones are made, and a reused object starts
// as a new tween, keeping nothing (settings, callbacks, captured state) from its last use.
#include "TweenFixture.h"
#include <memory>

namespace {
class TweenPoolTest : public TweenFixture {
protected:
    // A move's worth of tweens: a sequence of a slide joined by a fade, a callback and a scale.
    void PlayAMove(Entity* e) {
        float fade = 0;
        tw::NewSequence()
            ->Append(tw::LocalMove(e->transform(), {1, 0, 0}, 0.1f))
            ->Join(tw::To(0, 1, 0.1f, [&fade](float v) { fade = v; }))
            ->AppendCallback(Record("merged"))
            ->Append(tw::Scale(e->transform(), 1.2f, 0.1f)->SetLoops(2, LoopType::Yoyo))
            ->OnComplete(Record("move done"));
        tw::PunchScale(e->transform(), {0.1f, 0.1f, 0}, 0.2f);
        Step(20);
    }
};
}

TEST_F(TweenPoolTest, RepeatedMovesStopMakingTweenObjects) {
    Entity* e = Entity::Create("e");
    PlayAMove(e);
    const std::size_t made = engine.Tweens().CreatedCount();
    for (int i = 0; i < 20; ++i) PlayAMove(e);
    EXPECT_EQ(engine.Tweens().CreatedCount(), made);
    EXPECT_EQ(CountOf("move done"), 21);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenPoolTest, AReusedTweenKeepsNothingOfItsLastUse) {
    Entity* linked = Entity::Create("linked");
    float v = 0;
    tw::To(0, 1, 0.1f, [&v](float x) { v = x; }, linked)
        ->SetLoops(3, LoopType::Yoyo)
        ->SetDelay(0.2f)
        ->SetEase(Ease::Linear)
        ->OnComplete(Record("first"));
    Step(60);
    ASSERT_EQ(CountOf("first"), 1);
    const std::size_t made = engine.Tweens().CreatedCount();

    // The same kind of tween again, now with defaults: it must take the freed object.
    float w = 0;
    tw::To(0, 1, 0.1f, [&w](float x) { w = x; });
    EXPECT_EQ(engine.Tweens().CreatedCount(), made);
    Entity::Destroy(linked);   // the old link must not kill the new tween
    Step(7);                   // starts a frame after it is made; done six frames later
    EXPECT_EQ(w, 1) << "no delay, one loop, no yoyo left over";
    Step(60);
    EXPECT_EQ(CountOf("first"), 1) << "the old OnComplete is gone";
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenPoolTest, WhatCallbacksCapturedIsFreedWhenTheTweenEnds) {
    Entity* e = Entity::Create("e");
    auto token = std::make_shared<int>(0);
    tw::Scale(e->transform(), 2, 0.1f)->OnComplete([token] {});
    tw::NewSequence()
        ->Append(tw::LocalMove(e->transform(), {1, 0, 0}, 0.1f)->OnComplete([token] {}))
        ->AppendCallback([token] {})
        ->OnComplete([token] {});
    tw::To(0, 1, 5, [token](float) {}, e);
    EXPECT_EQ(token.use_count(), 6);
    Step(10);
    EXPECT_EQ(token.use_count(), 2) << "only the tween still running holds it";
    Entity::Destroy(e);   // kills the running one
    Step();
    EXPECT_EQ(token.use_count(), 1);
}

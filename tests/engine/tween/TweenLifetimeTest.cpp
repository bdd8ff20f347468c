// When tweens die: with their target or link entity, whole sequences with a nested one, by a
// callback (their own sequence included, or a scene load), and what callbacks create.
// Run under the sanitizers, a touch of a freed entity or tween fails these tests.
#include "TweenFixture.h"

namespace {
// These tests tie tweens to entities, sequences and scenes, end them early in different ways, and
// compare what was recorded in `fired` with the exact frames expected. Time is counted in steps of
// 1/60 s, so 0.1 s is 6 frames and a duration translates directly into an expected frame number.
// The order in which tweens are made matters, because several tests need a callback to run before
// or after a particular tween advances in the same frame. Most runs go on well past the natural
// end, so that a tween wrongly left alive would still show itself.
class TweenLifetimeTest : public TweenFixture {};
}

TEST_F(TweenLifetimeTest, DestroyingTheTargetKillsItsTweensWithoutCompleting) {
    Entity* parent = Entity::Create("parent");
    Entity* child = Entity::Create("child", parent);
    Entity* other = Entity::Create("other");
    // The next four tweens are tied to the doomed pair in different ways: by the parent's
    // transform, by the child's, and by an entity passed to To or DelayedCall. The move on `other`
    // is the control.
    tw::LocalMove(parent->transform(), {1, 0, 0}, 0.2f)->OnComplete(Record("parent move"));
    tw::Scale(child->transform(), 2, 0.2f)->OnComplete(Record("child scale"));
    tw::To(0, 1, 0.2f, [](float) {}, child)->OnComplete(Record("linked to child"));
    tw::DelayedCall(0.2f, Record("delayed, linked to parent"), parent);
    tw::LocalMove(other->transform(), {1, 0, 0}, 0.2f)->OnComplete(Record("other move"));
    // 0.2 s is 12 frames, so every tween is now one step short of its end.
    Step(11);
    // Gone at the end of the next frame, the one in which all of them would complete.
    Entity::Destroy(parent);   // takes the child with it
    Step(30);
    // Frame 12 did run, since the control completed in it, so the pending destroy must already
    // have silenced the other four.
    EXPECT_EQ(fired, (std::vector<Fired>{{"other move", 12}}));
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenLifetimeTest, ASequenceHoldingATweenOnADestroyedEntityIsKilledWhole) {
    Entity* block = Entity::Create("block");
    Entity* other = Entity::Create("other");
    float otherScale = 0;
    tw::NewSequence()
        ->Append(tw::LocalMove(block->transform(), {5, 0, 0}, 0.3f)->OnComplete(Record("slide")))
        ->Join(tw::To(0, 1, 0.3f, Into(otherScale))->OnComplete(Record("unrelated")))
        ->AppendCallback(Record("merge"))
        ->Append(tw::Scale(other->transform(), 2, 0.1f))
        ->OnComplete(Record("sequence"));
    Step(5);
    Entity::Destroy(block);
    Step();
    // Read after the frame in which the block goes, so the test leaves open whether the sequence
    // still advances in that frame.
    const float frozen = otherScale;
    // The whole sequence lasts 0.3 + 0.1 s, 24 frames, so 60 more would reach every callback and
    // the scale if it lived on.
    Step(60);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(otherScale, frozen) << "its other tweens stop too";
    EXPECT_EQ(other->transform().localScale().x, 1);
}

TEST_F(TweenLifetimeTest, ATargetDestroyedByACallbackAfterItsTweenRanIsNeverTouchedAgain) {
    Entity* victim = Entity::Create("victim");
    // Made first, so it advances before the callback below destroys its entity.
    tw::LocalMove(victim->transform(), {9, 0, 0}, 1)->OnComplete(Record("victim move"));
    tw::NewSequence()
        ->AppendInterval(0.1f)
        ->AppendCallback([victim] { Entity::Destroy(victim); })
        ->AppendInterval(0.1f)
        ->AppendCallback(Record("after"));
    // Runs past frame 60, where the 1 s move would end, so a surviving tween would have many
    // chances to touch the freed entity.
    Step(90);
    EXPECT_EQ(fired, (std::vector<Fired>{{"after", 12}}));
    EXPECT_EQ(engine.Find("victim"), nullptr);
}

TEST_F(TweenLifetimeTest, ACallbackMayKillItsOwnSequence) {
    Entity* e = Entity::Create("e");
    // The callback captures this variable by reference, so it must stay in scope while the frames
    // run.
    Sequence* s = tw::NewSequence();
    s->Append(tw::LocalMove(e->transform(), {1, 0, 0}, 0.1f)->OnComplete(Record("first move")))
        ->AppendCallback([&s] { s->Kill(); })
        ->AppendCallback(Record("after the kill, same instant"))
        ->Append(tw::LocalMove(e->transform(), {2, 0, 0}, 0.1f)->OnComplete(Record("second move")))
        ->OnComplete(Record("sequence"));
    float v = 0;
    tw::To(0, 1, 0.5f, Into(v))->OnComplete(Record("bystander"));
    Step(60);
    // The move, the kill and the next callback all fall at 0.1 s, frame 6; the kill has to stop
    // the sequence between two callbacks of the same instant.
    EXPECT_EQ(fired, (std::vector<Fired>{{"first move", 6}, {"bystander", 30}}));
    EXPECT_EQ(e->transform().localPosition().x, 1);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

TEST_F(TweenLifetimeTest, ACallbackMayCompleteItsOwnSequenceOnce) {
    Sequence* s = tw::NewSequence();
    s->AppendInterval(0.1f)
        ->AppendCallback([&s] { s->Kill(true); })
        ->AppendInterval(0.5f)
        ->AppendCallback(Record("last"))
        ->OnComplete(Record("sequence"));
    // Left alone, the sequence would end at 0.6 s, frame 36. Running past that shows that neither
    // "last" nor "sequence" fires a second time.
    Step(60);
    EXPECT_EQ(fired, (std::vector<Fired>{{"last", 6}, {"sequence", 6}}));
}

TEST_F(TweenLifetimeTest, ACallbackMayKillATweenThatHasNotAdvancedYetThisFrame) {
    Entity* e = Entity::Create("e");
    // Made before the tween it kills, so in frame 6 it runs first. It has no link to `e`, so the
    // kill is not aimed at itself.
    tw::DelayedCall(0.1f, [e] { tw::Kill(e); });
    float v = -1;
    tw::To(0, 1, 0.5f, Into(v), e)->OnComplete(Record("killed"));
    Step(5);
    const float before = v;
    Step(60);
    EXPECT_EQ(v, before) << "no step in the frame of the kill";
    EXPECT_TRUE(fired.empty());
}

TEST_F(TweenLifetimeTest, TweensMadeInACallbackStartInTheNextFrame) {
    float v = -1;
    Sequence* made = nullptr;
    tw::DelayedCall(0.1f, [&] {
        tw::To(0, 1, 0.1f, Into(v))->SetEase(Ease::Linear)->OnComplete(Record("made"));
        // Holds nothing but a callback, so it has no length, yet it too must wait for frame 7.
        made = tw::NewSequence();
        made->AppendCallback(Record("made sequence starts"));
    });
    Step(6);
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(fired.empty());
    Step();
    EXPECT_NEAR(v, 1.0f / 6, 1e-5);
    Step(10);
    // Made in frame 6, the 0.1 s tween takes its six steps in frames 7 to 12.
    EXPECT_EQ(fired, (std::vector<Fired>{{"made sequence starts", 7}, {"made", 12}}));
}

TEST_F(TweenLifetimeTest, ASceneLoadFromACallbackLeavesNothingDangling) {
    engine.RegisterScene("Battle", [] {
        for (int i = 0; i < 4; ++i) Entity::Create("block" + std::to_string(i));
    });
    engine.LoadSceneNow("Battle");
    int starts = 0;
    auto animateAll = [this, &starts] {
        ++starts;
        for (int i = 0; i < 4; ++i) {
            // Looked up on every call, because a reload replaces the blocks with new entities of
            // the same names.
            Entity* b = engine.Find("block" + std::to_string(i));
            tw::LocalMove(b->transform(), {1, 1, 0}, 0.5f)->OnComplete(Record("slide"));
            tw::NewSequence()->Append(tw::Scale(b->transform(), 2, 0.5f))->AppendCallback(Record("grown"));
        }
    };
    animateAll();
    // Restart mid-way, from a callback that sits between the tweens of the old scene.
    tw::DelayedCall(0.2f, [this] { engine.LoadSceneNow("Battle"); });
    for (int i = 0; i < 4; ++i) tw::LocalMove(engine.Find("block" + std::to_string(i))->transform(), {3, 0, 0}, 0.5f);
    Step(20);
    // At frame 20 the old 30-frame tweens would not have completed anyway; it is the active count
    // below that shows the reload in frame 12 removed them.
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
    animateAll();
    Step(30);
    // Four of each, not eight: only the second round of tweens reached its end.
    EXPECT_EQ(CountOf("slide"), 4);
    EXPECT_EQ(CountOf("grown"), 4);
    EXPECT_EQ(starts, 2);
}

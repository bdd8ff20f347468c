// Sequences: where Append, Join, Insert, intervals and callbacks land on the timeline, the
// order of what happens in one frame, start values along the way, loops and nesting.
#include "TweenFixture.h"
#include "engine/ui/Graphic.h"
#include "os/Log.h"

namespace {
class SequenceTest : public TweenFixture {
protected:
    // A linear tween of `seconds` that records its completion.
    Tween* Span(float seconds, const std::string& name) {
        // The setter ignores its value, because these tests are about when a tween ends and not
        // what it writes.
        return tw::To(0, 1, seconds, [](float) {})->SetEase(Ease::Linear)->OnComplete(Record(name));
    }
};
}

TEST_F(SequenceTest, EveryKindOfEntryLandsWhereItShould) {
    Sequence* s = tw::NewSequence();
    s->InsertCallback(0, Record("at 0"))
        ->Append(Span(0.3f, "A 0-0.3"))
        ->Join(Span(0.5f, "B joins A, 0-0.5"))
        ->AppendInterval(0.2f)
        ->AppendCallback(Record("callback at 0.7"))
        ->Join(Span(0.1f, "C joins the callback, 0.7-0.8"))
        ->Append(Span(0.1f, "D delayed, 0.8-1.1")->SetDelay(0.1f)->SetLoops(2))
        ->Join(Span(0.05f, "E joins D after its delay, 0.9-0.95"))
        ->Insert(1.2f, Span(0.2f, "F inserted, 1.2-1.4"))
        ->InsertCallback(0.25f, Record("inserted at 0.25"))
        ->AppendCallback(Record("callback at 1.4"))
        ->OnComplete(Record("sequence"));
    // A runs to 0.3 and B to 0.5, so the interval fills 0.5 to 0.7. C ends at 0.8, where D is
    // appended: 0.1 delay plus two loops of 0.1 end at 1.1. F is inserted past that and ends last,
    // at 1.4.
    EXPECT_FLOAT_EQ(s->Duration(), 1.4f);
    Step(100);
    // Each time is its frame number at 60 frames per second: 0.25 s is frame 15, 1.1 s is frame
    // 66. D appears once, after both of its loops. At frame 84 the tween's end comes before the
    // callback at the same time, and the sequence's own completion comes last.
    EXPECT_EQ(fired, (std::vector<Fired>{
                         {"at 0", 1},
                         {"inserted at 0.25", 15},
                         {"A 0-0.3", 18},
                         {"B joins A, 0-0.5", 30},
                         {"callback at 0.7", 42},
                         {"C joins the callback, 0.7-0.8", 48},
                         {"E joins D after its delay, 0.9-0.95", 57},
                         {"D delayed, 0.8-1.1", 66},
                         {"F inserted, 1.2-1.4", 84},
                         {"callback at 1.4", 84},
                         {"sequence", 84},
                     }));
}

TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
    Sequence* s = tw::NewSequence();
    // Outside the tween's range of 0 to 1, so any write during the interval would show.
    float v = -1;
    s->Append(tw::To(0, 1, 0.3f, Into(v))->SetEase(Ease::Linear))
        ->InsertCallback(0, Record("first"))
        ->PrependInterval(0.5f)
        ->Join(Span(0.1f, "joined"))
        ->OnComplete(Record("sequence"));
    // 0.5 prepended to 0.3. The callback moves from 0 to 0.5 and fires in frame 30. The tween
    // joined afterwards starts with the shifted one and ends at 0.6, in frame 36.
    EXPECT_FLOAT_EQ(s->Duration(), 0.8f);
    // One frame short of the 30 that make up the interval.
    Step(29);
    EXPECT_EQ(v, -1) << "not started during the prepended interval";
    EXPECT_TRUE(fired.empty());
    Step(100);
    EXPECT_EQ(fired, (std::vector<Fired>{{"first", 30}, {"joined", 36}, {"sequence", 48}}));
    EXPECT_EQ(v, 1);
}

TEST_F(SequenceTest, AnEmptySequenceCompletesInItsFirstUpdate) {
    // Nothing fires while the sequence is being built, even with no length at all. The completion
    // waits for the first update, which is why a callback chained on afterwards is still in time.
    tw::NewSequence()->OnComplete(Record("empty"));
    tw::DelayedCall(0, Record("delayed 0"));
    tw::DelayedCall(0.5f, Record("delayed 0.5"))->OnComplete(Record("its own OnComplete"));
    Step(40);
    // A delayed call runs its own callback before its OnComplete, both in the same frame.
    EXPECT_EQ(fired, (std::vector<Fired>{{"empty", 1}, {"delayed 0", 1}, {"delayed 0.5", 30}, {"its own OnComplete", 30}}));
}

TEST_F(SequenceTest, InOneLongFrameEverythingHappensInTimeOrder) {
    Sequence* s = tw::NewSequence();
    // The entries are added out of time order, so the expected list can only come from sorting by
    // time, with a tween placed at its end: 0.1, 0.3, 0.5, 1.
    s->Append(Span(1, "long 0-1"))
        ->Insert(0.2f, Span(0.1f, "short 0.2-0.3"))
        ->InsertCallback(0.5f, Record("callback 0.5"))
        ->InsertCallback(0.1f, Record("callback 0.1"))
        ->OnComplete(Record("sequence"));
    // The engine is stepped directly here, so the frame number that Record notes has to be
    // advanced by hand.
    ++frame;
    // Two seconds in one step pass the whole timeline of one second, so everything falls into this
    // frame.
    engine.Step(2);
    EXPECT_EQ(fired, (std::vector<Fired>{{"callback 0.1", 1},
                                         {"short 0.2-0.3", 1},
                                         {"callback 0.5", 1},
                                         {"long 0-1", 1},
                                         {"sequence", 1}}));
}

// The merge: every slide joined at the start, then the callback once they all have ended.
TEST_F(SequenceTest, JoinedSlidesAllEndBeforeTheAppendedCallback) {
    Sequence* s = tw::NewSequence();
    for (int i = 0; i < 3; ++i) {
        Entity* block = Entity::Create("block" + std::to_string(i));
        block->transform().SetLocalPosition({float(i), 0, 0});
        // Join on a sequence that is still empty starts at 0, so all three slides run side by
        // side. They start from different x values and need the same 0.3 s.
        s->Join(tw::LocalMove(block->transform(), {5, 5, 0}, 0.3f)->OnComplete(Record("slide" + std::to_string(i))));
    }
    s->AppendCallback(Record("merge"));
    // 17 frames are just short of 0.3 s. The next step, frame 18, ends the slides and must run the
    // merge after the last of them, in the same frame.
    Step(17);
    EXPECT_TRUE(fired.empty());
    Step();
    EXPECT_EQ(fired, (std::vector<Fired>{{"slide0", 18}, {"slide1", 18}, {"slide2", 18}, {"merge", 18}}));
    EXPECT_EQ(engine.Find("block2")->transform().localPosition(), (Vector3{5, 5, 0}));
}

TEST_F(SequenceTest, ATweenLaterInASequenceStartsFromWhereTheEarlierOneLeftIt) {
    Entity* e = Entity::Create("e");
    // Both tweens are created while the entity is at the origin. The second must read its start
    // when its turn comes and not at creation: from the origin, x would be back at 5 halfway
    // through it, where 10 is expected.
    tw::NewSequence()
        ->Append(tw::LocalMove(e->transform(), {10, 0, 0}, 0.5f)->SetEase(Ease::Linear))
        ->Append(tw::LocalMove(e->transform(), {10, 20, 0}, 0.5f)->SetEase(Ease::Linear));
    Step(30);
    EXPECT_EQ(e->transform().localPosition(), (Vector3{10, 0, 0}));
    Step(15);
    EXPECT_NEAR(e->transform().localPosition().x, 10, 1e-5);
    EXPECT_NEAR(e->transform().localPosition().y, 10, 1e-4);
    Step(15);
    EXPECT_EQ(e->transform().localPosition(), (Vector3{10, 20, 0}));
}

// The level-up dialog: a sequence that waits, then plays a nested sequence.
TEST_F(SequenceTest, ANestedSequencePlaysOnItsParentsTimeline) {
    Entity* dialog = Entity::Create("dialog");
    auto* group = dialog->AddComponent<CanvasGroup>();
    dialog->transform().SetLocalScale({0, 0, 0});
    group->alpha = 0;
    // Made as a sequence in its own right and handed to the outer one before it has played. From
    // then on it runs on the parent's timeline, 0.4 s later than it would alone.
    Sequence* grow = tw::NewSequence();
    grow->Append(tw::Scale(dialog->transform(), 1.1f, 0.4f))
        ->Join(tw::Fade(*group, 1, 0.4f))
        ->Append(tw::Scale(dialog->transform(), 1, 0.2f))
        ->OnComplete(Record("grown"));
    tw::NewSequence()->AppendInterval(0.4f)->Append(grow)->OnComplete(Record("shown"));
    // Frame 24 is 0.4 s, the end of the interval: scale and alpha are still untouched.
    Step(24);
    EXPECT_EQ(dialog->transform().localScale().x, 0);
    EXPECT_EQ(group->alpha, 0);
    // Frame 48 is 0.8 s outside and 0.4 s inside, where the first scale and the fade joined to it
    // end on their exact values.
    Step(24);
    EXPECT_EQ(dialog->transform().localScale().x, 1.1f);
    EXPECT_EQ(group->alpha, 1);
    Step(12);
    EXPECT_EQ(dialog->transform().localScale().x, 1);
    // Both sequences end at 1.0 s, frame 60. The nested one completes first.
    EXPECT_EQ(fired, (std::vector<Fired>{{"grown", 60}, {"shown", 60}}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheTargetAndRerunTheCallbacks) {
    Entity* e = Entity::Create("e");
    tw::NewSequence()
        ->AppendCallback(Record("loop start"))
        ->Append(tw::LocalMove(e->transform(), {10, 0, 0}, 0.2f)->SetEase(Ease::Linear))
        ->Append(tw::LocalMove(e->transform(), {10, 10, 0}, 0.2f)->SetEase(Ease::Linear))
        ->SetLoops(3)
        ->OnComplete(Record("done"));
    // A loop is 0.4 s, or 24 frames. Frame 23 is 11 frames into the second move, so y is 10 * 11 /
    // 12, about 9.17.
    Step(23);
    EXPECT_NEAR(e->transform().localPosition().y, 27.5f / 3, 1e-3);   // 11 of 12 frames up
    // Now in frame 25, one frame into the second loop. The first move has to start from x = 0
    // again, not from where the loop ended, and y has to be rewound although its tween is not
    // playing.
    Step(2);
    EXPECT_NEAR(e->transform().localPosition().x, 10.0f / 12, 1e-3) << "back at the first start";
    EXPECT_NEAR(e->transform().localPosition().y, 0, 1e-6);
    Step(50);
    EXPECT_EQ(e->transform().localPosition(), (Vector3{10, 10, 0}));
    // The second and third "loop start" fall in frames 24 and 48, the same frames that end the
    // loop before. At 72 the sequence is done, and the callback does not run a fourth time.
    EXPECT_EQ(fired, (std::vector<Fired>{{"loop start", 1}, {"loop start", 24}, {"loop start", 48}, {"done", 72}}));
}

TEST_F(SequenceTest, AYoyoSequencePlaysBackToItsStart) {
    Entity* e = Entity::Create("e");
    tw::NewSequence()
        ->Append(tw::LocalMove(e->transform(), {10, 0, 0}, 0.2f)->SetEase(Ease::Linear))
        ->Append(tw::LocalMove(e->transform(), {10, 10, 0}, 0.2f)->SetEase(Ease::Linear))
        ->SetLoops(2, LoopType::Yoyo)
        ->OnComplete(Record("done"));
    Step(24);
    EXPECT_EQ(e->transform().localPosition(), (Vector3{10, 10, 0}));
    // Frame 42 is 18 frames into the way back. The first 12 undo the move in y, and the other 6
    // undo half of the move in x, which leaves 5.
    Step(18);
    EXPECT_NEAR(e->transform().localPosition().x, 5, 1e-3);
    EXPECT_NEAR(e->transform().localPosition().y, 0, 1e-6);
    Step(6);
    // The way back ends on the exact start, so the comparison needs no tolerance.
    EXPECT_EQ(e->transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(fired, (std::vector<Fired>{{"done", 48}}));
}

TEST_F(SequenceTest, KillWithCompleteRunsWhatIsLeftInOrder) {
    Entity* e = Entity::Create("e");
    Sequence* s = tw::NewSequence();
    s->AppendCallback(Record("first"))
        ->Append(tw::LocalMove(e->transform(), {4, 0, 0}, 1)->OnComplete(Record("move")))
        ->AppendCallback(Record("last"))
        ->OnComplete(Record("sequence"));
    Step(3);
    // Jumps the rest of the timeline to its end within this call: the move lands on its target,
    // and the remaining callbacks are recorded with frame 3. "first" has already run and is not
    // repeated.
    s->Kill(true);
    EXPECT_EQ(e->transform().localPosition().x, 4);
    // Long enough for the timeline to have passed on its own, so a callback that ran a second time
    // would show up.
    Step(100);
    EXPECT_EQ(fired, (std::vector<Fired>{{"first", 1}, {"move", 3}, {"last", 3}, {"sequence", 3}}));
}

TEST_F(SequenceTest, APlayingSequenceOrAPlayingTweenCannotBeAddedTo) {
    // Catches the messages that the refused calls log, so the test can count them.
    ScopedLogCapture log;
    Sequence* s = tw::NewSequence();
    s->AppendInterval(0.5f)->OnComplete(Record("sequence"));
    Tween* loose = Span(0.2f, "loose");
    // From this step on both the sequence and the loose tween have played, which is what makes the
    // calls below too late.
    Step();
    // Each of the three calls is refused and logged, and the length stays at 0.5. The refused
    // tween is not lost: it plays by itself and ends after its second, in frame 61.
    s->AppendCallback(Record("late callback"))->Append(Span(1, "late tween"))->AppendInterval(1);
    // The tween has played a frame and is not taken in, so the new sequence stays empty and
    // completes in its first update, frame 2. The tween runs on undisturbed to frame 12.
    tw::NewSequence()->Append(loose)->OnComplete(Record("other sequence"));
    EXPECT_FLOAT_EQ(s->Duration(), 0.5f);
    EXPECT_EQ(log.sink.Count("Sequence: entries cannot be added once the sequence plays"), 3);
    EXPECT_TRUE(log.sink.ContainsPart("only a tween that has not played"));
    Step(60);
    EXPECT_EQ(fired, (std::vector<Fired>{{"other sequence", 2}, {"loose", 12}, {"sequence", 30}, {"late tween", 61}}));
}

// A grow nested in a delayed sequence, as a dialog's opening builds it: killing the dialog's
// tweens must stop the grow too, or a second opening fights the first one's grow.
TEST_F(SequenceTest, KillingATargetReachesTweensNestedAtAnyDepthAndTheRestPlaysOn) {
    Entity* dialog = Entity::Create("dialog");
    Entity* other = Entity::Create("other");
    dialog->transform().SetLocalScale({0, 0, 0});
    Sequence* grow = tw::NewSequence();
    grow->Append(tw::Scale(dialog->transform(), 1.1f, 0.4f))->Append(tw::Scale(dialog->transform(), 1, 0.2f));
    tw::NewSequence()
        ->AppendInterval(0.2f)
        ->Append(grow)
        ->Join(tw::LocalMove(other->transform(), {6, 0, 0}, 0.6f))
        ->AppendCallback(Record("outer end"));
    Step(24);   // 0.2 s into the grow
    const float grown = dialog->transform().localScale().x;
    ASSERT_GT(grown, 0);

    // The first scale is halfway through and the second has not begun, yet both are counted. They
    // sit two levels down, so the search has to go through the outer sequence into the nested one.
    EXPECT_EQ(tw::Kill(dialog), 2) << "both scales of the nested grow";
    // Back to 0, so that a scale tween that is still alive would show by writing another value.
    dialog->transform().SetLocalScale({0, 0, 0});
    // The timeline ends at 0.8 s, frame 48, so this runs well past it. The gap left by the killed
    // grow must not stop the joined move or shift the closing callback.
    Step(60);
    EXPECT_EQ(dialog->transform().localScale().x, 0) << "nothing of the killed grow plays on";
    EXPECT_EQ(other->transform().localPosition().x, 6) << "the rest of the timeline is untouched";
    EXPECT_EQ(CountOf("outer end"), 1);
    EXPECT_EQ(tw::Kill(dialog), 0);
}

TEST_F(SequenceTest, KillingANestedTargetWithCompleteLeavesItAtItsEnd) {
    Entity* e = Entity::Create("e");
    Tween* move = tw::LocalMove(e->transform(), {4, 0, 0}, 1)->OnComplete(Record("move"));
    tw::NewSequence()->AppendInterval(0.5f)->Append(move)->AppendCallback(Record("after"));
    // Only 0.1 s in, while the move begins at 0.5, so the kill meets a tween that has not started.
    // Completing it must still put the target at its end and run its callback.
    Step(6);
    EXPECT_EQ(tw::Kill(e, true), 1);
    EXPECT_EQ(e->transform().localPosition().x, 4);
    EXPECT_EQ(CountOf("move"), 1);
    // Passes 0.5 and 1.5 s, where the move would have begun and ended. Its callback must not run
    // again there, and the later callback must still come once.
    Step(120);
    EXPECT_EQ(CountOf("move"), 1);
    EXPECT_EQ(CountOf("after"), 1);
}

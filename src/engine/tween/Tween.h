// Tweens and sequences over game time, in the spirit of the usual Unity tweening library:
//
//   tw::Move(block->transform(), target, 0.3f)->OnComplete([this] { Merge(); });
//   Sequence* s = tw::NewSequence();
//   s->Append(tw::Scale(t, 1.2f, 0.1f))->AppendCallback([] { ... })->Append(tw::Scale(t, 1.0f, 0.1f));
//
// A tween starts in the frame after it is created; its start value is read when it first
// plays (inside a sequence: when the sequence reaches it). Default ease out-quad, played once,
// discarded when complete. A tween whose target (or link) entity is destroyed is killed and
// never touched again; killing does not run OnComplete. Pointers returned by the factories
// are valid until the tween completes or is killed: chain the settings at once, keep no copy
// (the manager reuses a finished tween's object for a later one). Callbacks live inside the
// tween, so a lambda must fit an InlineFunction: capture pointers and small values.
#pragma once
#include "engine/InlineFunction.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include <cstddef>
#include <vector>

class Entity;
class Transform;
class RectTransform;
class Graphic;
class SpriteRenderer;
class CanvasGroup;
class Sequence;
class TweenManager;

using TweenCallback = InlineFunction<void()>;

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    virtual ~Tween() = default;
    Tween* SetEase(Ease e);
    Tween* SetLoops(int loops, LoopType type = LoopType::Restart);   // -1 = forever
    Tween* SetDelay(float seconds);
    Tween* SetLink(const Entity* entity);      // also killed when this entity is destroyed
    Tween* SetUpdate(bool realTime);           // true: advances on real time
    Tween* OnComplete(TweenCallback action);
    void Kill(bool complete = false);

    bool IsActive() const { return !killed; }
    bool IsComplete() const { return completed; }
    // One loop's length (a sequence: its whole timeline), without the delay.
    virtual float Duration() const = 0;
    bool DependsOn(const Entity* e) const;

protected:
    friend class TweenManager;
    friend class Sequence;
    // Moves the tween to local time `t` of one loop (0..Duration()).
    virtual void Goto(float t) = 0;
    virtual void Startup() {}                  // capture start values
    virtual bool ReferencesTarget(const Entity* e) const;
    // Advances by dt; returns true when finished (completed or killed).
    bool Advance(float dt);
    // Seconds of its delay still to wait before it first moves; 0 once it plays.
    double DelayLeft() const;
    void Complete();
    // Places the tween at `time` since it began, delay included, crossing loop ends on the
    // way; returns true when that is at or past its last loop's end.
    bool PlayTo(double time);
    // Back to before the first loop, values at their start; the captured start values stay.
    void Rewind();
    virtual void RestartLoop();                // content back to the start of one loop
    bool IsForwardLoop(int loop) const { return loopType == LoopType::Restart || loop % 2 == 0; }
    void GotoInLoop(int loop, float t);
    virtual bool ReferencesDestroyed() const;
    bool TouchesDestroyed() const;
    // Back to a new tween's state, dropping callbacks and what they captured, before the
    // manager keeps the object for reuse; a sequence hands its nested tweens back too.
    virtual void Recycle(TweenManager& manager);
    // Kills the tweens nested in this one (at any depth) that target or are linked to `e`;
    // the rest of the timeline plays on. Returns how many were killed.
    virtual int KillNested(const Entity*, bool) { return 0; }

    const Entity* target = nullptr;
    const Entity* link = nullptr;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0;
    double elapsed = 0;        // time since the tween began playing, delay included
    int curLoop = 0;           // loop the playhead is in
    unsigned long long bornFrame = 0;   // frame of creation: it first plays in a later one
    bool realTime = false;
    bool started = false;
    bool killed = false;
    bool completed = false;
    bool nested = false;       // owned by a sequence, not advanced on its own
    std::size_t poolKind = 0;  // which of the manager's free lists takes it back
    TweenCallback onComplete;
};

class Sequence : public Tween {
public:
    Sequence* Append(Tween* t);
    Sequence* Join(Tween* t);                  // starts with the last appended or joined tween
    Sequence* Insert(float at, Tween* t);
    Sequence* AppendInterval(float seconds);
    Sequence* PrependInterval(float seconds);
    Sequence* AppendCallback(TweenCallback action);
    Sequence* InsertCallback(float at, TweenCallback action);
    float Duration() const override { return length; }

protected:
    void Goto(float t) override;
    void RestartLoop() override;
    bool ReferencesTarget(const Entity* e) const override;
    bool ReferencesDestroyed() const override;
    void Recycle(TweenManager& manager) override;
    int KillNested(const Entity* e, bool complete) override;

private:
    // `span`: the nested tween's delay plus all its loops. Kept sorted by `at`, ties in the
    // order of insertion, which is the order things happen at one instant.
    struct Entry { float at; float span; Tween* tween; TweenCallback callback; bool fired = false; };
    bool CanEdit() const;   // false, with an error line, once the sequence plays
    void AddEntry(Entry entry);
    Sequence* AddTween(float at, Tween* t);
    void StepForward(float to);
    void MoveForward(float to);
    void MoveBackward(float to);
    std::vector<Entry> entries;   // its tweens belong to it; cleared, not freed, for reuse
    float length = 0;
    float lastAppendAt = 0;   // where the last Append began, for Join
    float position = 0;
};

namespace tw {
Tween* Move(Transform& t, Vector3 to, float duration);
Tween* LocalMove(Transform& t, Vector3 to, float duration);
Tween* MoveY(Transform& t, float to, float duration);
Tween* AnchorPos(RectTransform& r, Vector2 to, float duration);
Tween* Scale(Transform& t, Vector3 to, float duration);
Tween* Scale(Transform& t, float to, float duration);
Tween* Rotate(Transform& t, float toDegreesZ, float duration);
Tween* Fade(Graphic& g, float toAlpha, float duration);
Tween* Fade(SpriteRenderer& s, float toAlpha, float duration);
Tween* Fade(CanvasGroup& g, float toAlpha, float duration);
Tween* ColorTo(Graphic& g, Color to, float duration);
Tween* ColorTo(SpriteRenderer& s, Color to, float duration);
// Shakes the value towards start + punch and back, ending exactly at the start.
Tween* PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// With `snapping` the position moves in whole units only.
Tween* PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                     bool snapping = false);
// A float from `from` to `to`, handed to `setter` each step; linked to `link` when given.
Tween* To(float from, float to, float duration, InlineFunction<void(float)> setter, const Entity* link = nullptr);
Tween* DelayedCall(float seconds, TweenCallback action, const Entity* link = nullptr);
Sequence* NewSequence();
// Kills every tween that targets or is linked to `target`, also those nested in sequences;
// returns how many. With `complete` each is first played to its end.
int Kill(const Entity* target, bool complete = false);
}

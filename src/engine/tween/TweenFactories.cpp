// The tween kinds the game uses: a value carried from its start to an end, or punched around
// its start. Each reads and writes its value through a getter and a setter on the target.
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// `u` is not clamped here, so an eased value outside 0..1 carries on past the end: Mix(2, 4, 1.25)
// gives 4.5.
float Mix(float a, float b, float u) { return a + (b - a) * u; }
Vector2 Mix(Vector2 a, Vector2 b, float u) { return {Mix(a.x, b.x, u), Mix(a.y, b.y, u)}; }
Vector3 Mix(Vector3 a, Vector3 b, float u) { return {Mix(a.x, b.x, u), Mix(a.y, b.y, u), Mix(a.z, b.z, u)}; }
Color Mix(Color a, Color b, float u) { return {Mix(a.r, b.r, u), Mix(a.g, b.g, u), Mix(a.b, b.b, u), Mix(a.a, b.a, u)}; }

// Progress through a tween of `duration` at local time `t`; a zero duration is already done.
float Progress(float t, float duration) { return duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f; }

// Free-list numbers of the kinds made here; the sequence takes the last one.
template <class T> constexpr std::size_t KindOf = 0;
// The kind picks the manager's free list that takes the object back, so one list must hold one
// concrete type. A new value type needs its own specialization and number: the primary template
// gives 0, which is the list of float tweens.
template <> constexpr std::size_t KindOf<float> = 0;
template <> constexpr std::size_t KindOf<Vector2> = 1;
template <> constexpr std::size_t KindOf<Vector3> = 2;
template <> constexpr std::size_t KindOf<Color> = 3;
constexpr std::size_t PunchKind = 4;
constexpr std::size_t SequenceKind = 5;
// SequenceKind is the highest number, so checking it alone covers every index Release uses on the
// free lists.
static_assert(SequenceKind < TweenManager::KindCount);

// Carries one value from start to end. Init fills a new or reused object, PlayTo in the base calls
// Startup once when the delay is over, and Goto then writes a value for each position of the
// playhead.
template <class T> class ValueTween final : public Tween {
public:
    using Getter = InlineFunction<T()>;
    using Setter = InlineFunction<void(T)>;
    // Without a getter the start value is `from`; with one it is read when the tween starts.
    void Init(const Entity* on, float seconds, Getter get, Setter set, T from, T to) {
        target = on;
        getter = std::move(get);
        setter = std::move(set);
        start = from;
        end = to;
        // A negative length becomes 0, which PlayTo treats as finished at once, with the end value
        // of its last loop.
        duration = std::max(seconds, 0.0f);
    }
    float Duration() const override { return duration; }

protected:
    void Startup() override {
        // Read here and not in Init, so a tween that waits out a delay or sits late in a sequence
        // starts from the value its forerunners left. Rewind keeps `started` set, so later loops
        // reuse this start and do not read again.
        if (getter) start = getter();
    }
    void Goto(float t) override {
        // The ease bends only what lies between the ends. With out-quad, 0.15 s into 0.3 s gives u
        // = 0.5, eased to 0.75, so a move from 0 to 10 stands at 7.5.
        const float u = Progress(t, duration);
        // The ends are set exactly: a + (b - a) * 1 need not equal b in floats.
        if (u <= 0) setter(start);
        else if (u >= 1) setter(end);
        else setter(Mix(start, end, Evaluate(ease, u)));
    }
    // Drops the captures before the object waits in its free list. The start, end and duration may
    // stay, as the next Init overwrites them.
    void Recycle(TweenManager& manager) override {
        getter.Reset();
        setter.Reset();
        Tween::Recycle(manager);
    }

private:
    // Empty when the start value was handed to Init, as To does.
    Getter getter;
    Setter setter;
    T start{};
    T end{};
    float duration = 0;
};

// Swings out towards start + punch and back, `vibrato` times, shrinking to nothing at the end.
// The swings past the start are scaled by the elasticity.
class PunchTween final : public Tween {
public:
    using Getter = InlineFunction<Vector3()>;
    using Setter = InlineFunction<void(Vector3)>;
    void Init(const Entity* on, float seconds, Getter get, Setter set, Vector3 punchBy, int vibratoCount,
              float elasticityFactor) {
        target = on;
        getter = std::move(get);
        setter = std::move(set);
        punch = punchBy;
        vibrato = std::max(vibratoCount, 1);
        // At 0 the value never swings to the far side of the start; at 1 both sides swing equally
        // far.
        elasticity = std::clamp(elasticityFactor, 0.0f, 1.0f);
        duration = std::max(seconds, 0.0f);
    }
    float Duration() const override { return duration; }

protected:
    // Calls the getter unchecked, so unlike ValueTween a punch must be given one.
    void Startup() override { start = getter(); }
    void Goto(float t) override {
        const float u = Progress(t, duration);
        // Both ends write the captured start itself, so no rounding error is left behind. A zero
        // duration has progress 1 and lands here too, showing no swing.
        if (u <= 0 || u >= 1) {
            setter(start);
            return;
        }
        // The eased progress drives both the phase and the fading. With vibrato 10 and elasticity
        // 0.5, e = 0.025 is the first peak, at 0.975 of the punch; e = 0.075 is the first trough,
        // at -1 * 0.5 * 0.925 = -0.4625 of it.
        const float e = Evaluate(ease, u);
        float swing = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(vibrato) * e);
        if (swing < 0) swing *= elasticity;
        setter(start + punch * (swing * (1 - e)));
    }
    void Recycle(TweenManager& manager) override {
        getter.Reset();
        setter.Reset();
        Tween::Recycle(manager);
    }

private:
    Getter getter;
    Setter setter;
    // An offset from the start, not a value to reach.
    Vector3 punch;
    int vibrato = 1;
    float elasticity = 1;
    float duration = 0;
    Vector3 start;
};

template <class T>
Tween* Make(const Entity* on, float seconds, typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
            T from, T to) {
    // Init comes before Adopt, which stamps the frame of creation and queues the tween to play
    // from a later frame.
    TweenManager& manager = Engine::Current().Tweens();
    auto* t = manager.Acquire<ValueTween<T>>(KindOf<T>);
    t->Init(on, seconds, std::move(get), std::move(set), from, to);
    return manager.Adopt(t);
}

template <class T>
Tween* Make(const Entity* on, float seconds, typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
            T to) {
    // The T{} is only a filler: Startup replaces it through the getter, which callers of this
    // overload must supply.
    return Make<T>(on, seconds, std::move(get), std::move(set), T{}, to);
}

Tween* Punch(Transform& t, float seconds, PunchTween::Getter get, PunchTween::Setter set, Vector3 punch, int vibrato,
             float elasticity) {
    TweenManager& manager = Engine::Current().Tweens();
    auto* p = manager.Acquire<PunchTween>(PunchKind);
    p->Init(&t.entity, seconds, std::move(get), std::move(set), punch, vibrato, elasticity);
    return manager.Adopt(p);
}

}

namespace tw {

Tween* Move(Transform& t, Vector3 to, float duration) {
    // The lambdas hold a reference to the transform. Passing its entity as the target is what lets
    // the manager kill the tween, before calling them again, once that entity is destroyed.
    return Make<Vector3>(&t.entity, duration, [&t] { return t.position(); }, [&t](Vector3 p) { t.SetPosition(p); }, to);
}

Tween* LocalMove(Transform& t, Vector3 to, float duration) {
    return Make<Vector3>(&t.entity, duration, [&t] { return t.localPosition(); },
                         [&t](Vector3 p) { t.SetLocalPosition(p); }, to);
}

Tween* MoveY(Transform& t, float to, float duration) {
    return Make<float>(&t.entity, duration, [&t] { return t.position().y; },
                       [&t](float y) {
                           // Reads the whole position again at each step, so x and z stay free for
                           // other tweens or code to change meanwhile.
                           Vector3 p = t.position();
                           p.y = y;
                           t.SetPosition(p);
                       },
                       to);
}

Tween* AnchorPos(RectTransform& r, Vector2 to, float duration) {
    return Make<Vector2>(&r.entity(), duration, [&r] { return r.anchoredPosition(); },
                         [&r](Vector2 p) { r.SetAnchoredPosition(p); }, to);
}

Tween* Scale(Transform& t, Vector3 to, float duration) {
    return Make<Vector3>(&t.entity, duration, [&t] { return t.localScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); },
                         to);
}

Tween* Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }

Tween* Rotate(Transform& t, float toDegreesZ, float duration) {
    return Make<float>(&t.entity, duration, [&t] { return t.localRotationZ(); },
                       [&t](float z) { t.SetLocalRotationZ(z); }, toDegreesZ);
}

Tween* Fade(Graphic& g, float toAlpha, float duration) {
    // Writes alpha alone and leaves the other channels to others; ColorTo writes all four, so the
    // two on one graphic compete for alpha.
    return Make<float>(&g.entity(), duration, [&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, toAlpha);
}

Tween* Fade(SpriteRenderer& s, float toAlpha, float duration) {
    return Make<float>(&s.entity(), duration, [&s] { return s.color.a; }, [&s](float a) { s.color.a = a; }, toAlpha);
}

Tween* Fade(CanvasGroup& g, float toAlpha, float duration) {
    return Make<float>(&g.entity(), duration, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, toAlpha);
}

Tween* ColorTo(Graphic& g, Color to, float duration) {
    return Make<Color>(&g.entity(), duration, [&g] { return g.color; }, [&g](Color c) { g.color = c; }, to);
}

Tween* ColorTo(SpriteRenderer& s, Color to, float duration) {
    return Make<Color>(&s.entity(), duration, [&s] { return s.color; }, [&s](Color c) { s.color = c; }, to);
}

Tween* PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, duration, [&t] { return t.localScale(); }, [&t](Vector3 s) { t.SetLocalScale(s); }, punch,
                 vibrato, elasticity);
}

Tween* PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
    // Captures `snapping` by value because the setter outlives this call. Rounding applies to the
    // first and last values too: a start at x = 2.4 ends at 2.
    auto set = [&t, snapping](Vector3 p) {
        if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        t.SetLocalPosition(p);
    };
    return Punch(t, duration, [&t] { return t.localPosition(); }, set, punch, vibrato, elasticity);
}

Tween* To(float from, float to, float duration, InlineFunction<void(float)> setter, const Entity* link) {
    // With no getter, `from` stays the start value. There is no target either, so the link is the
    // only way an entity's destruction or a Kill by entity reaches this tween.
    return Make<float>(nullptr, duration, nullptr, std::move(setter), from, to)->SetLink(link);
}

// The interval sets the length and the callback lands at its end: 0.5 s puts it at 0.5. Zero or
// negative seconds put it at 0, where it runs when the sequence first plays, not inside this call.
// SetLink comes last because it returns a plain Tween.
Tween* DelayedCall(float seconds, TweenCallback action, const Entity* link) {
    // A callback, not OnComplete: a caller may still chain an OnComplete of its own.
    return NewSequence()->AppendInterval(seconds)->AppendCallback(std::move(action))->SetLink(link);
}

Sequence* NewSequence() {
    TweenManager& manager = Engine::Current().Tweens();
    // Needs no Init, since Recycle has already emptied a reused sequence. The cast only restores
    // the type that Adopt returns as Tween.
    return static_cast<Sequence*>(manager.Adopt(manager.Acquire<Sequence>(SequenceKind)));
}

// A null target kills nothing and returns 0. A sequence that is itself linked to the entity counts
// as one, however many tweens it holds.
int Kill(const Entity* target, bool complete) { return Engine::Current().Tweens().Kill(target, complete); }

}

// A timeline of nested tweens and callbacks, played by one playhead.
#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "os/Log.h"
#include <algorithm>

namespace {
// Same tolerance as the playhead: a callback due within it of the playhead runs now.
constexpr float kTolerance = 1e-5f;
}

Sequence* Sequence::Append(Tween* t) { return AddTween(length, t); }

Sequence* Sequence::Join(Tween* t) { return AddTween(lastAppendAt, t); }

Sequence* Sequence::Insert(float at, Tween* t) { return AddTween(std::max(at, 0.0f), t); }

Sequence* Sequence::AppendInterval(float seconds) {
    if (!CanEdit()) return this;
    lastAppendAt = length;
    length += std::max(seconds, 0.0f);
    return this;
}

Sequence* Sequence::PrependInterval(float seconds) {
    if (!CanEdit()) return this;
    const float shift = std::max(seconds, 0.0f);
    for (Entry& e : entries) e.at += shift;
    length += shift;
    lastAppendAt += shift;
    return this;
}

Sequence* Sequence::AppendCallback(TweenCallback action) { return InsertCallback(length, std::move(action)); }

Sequence* Sequence::InsertCallback(float at, TweenCallback action) {
    if (!CanEdit()) return this;
    at = std::max(at, 0.0f);
    AddEntry({at, 0, nullptr, std::move(action)});
    lastAppendAt = at;
    length = std::max(length, at);
    return this;
}

Sequence* Sequence::AddTween(float at, Tween* t) {
    if (!CanEdit()) return this;
    if (!t || t == this || t->nested || t->started) {
        Log::Error("Sequence: only a tween that has not played and is in no sequence can be added");
        return this;
    }
    if (!Engine::Current().Tweens().Detach(t)) {
        Log::Error("Sequence: the tween to add is no longer alive");
        return this;
    }
    t->nested = true;
    if (t->loops < 0) t->loops = 1;   // an endless tween has no place on a timeline
    const float span = t->delay + t->Duration() * static_cast<float>(t->loops);
    AddEntry({at, span, t, {}});
    lastAppendAt = at + t->delay;
    length = std::max(length, at + span);
    return this;
}

bool Sequence::CanEdit() const {
    if (started) Log::Error("Sequence: entries cannot be added once the sequence plays");
    return !started;
}

void Sequence::AddEntry(Entry entry) {
    auto it = std::upper_bound(entries.begin(), entries.end(), entry.at,
                               [](float at, const Entry& e) { return at < e.at; });
    entries.insert(it, std::move(entry));
}

void Sequence::Goto(float t) {
    if (t >= position) MoveForward(t);
    else MoveBackward(t);
}

// Stops at every completion and callback between the playhead and `to`, so that they happen
// in time order and a tween that starts after another one ends reads its end value.
void Sequence::MoveForward(float to) {
    while (!killed) {
        float stop = to;
        for (const Entry& e : entries) {
            if (e.at >= stop) break;   // later entries have no event before `stop` either
            const bool pending = e.tween ? !e.tween->completed && !e.tween->killed : !e.fired;
            const float at = e.tween ? e.at + e.span : e.at;
            if (pending && at > position && at < stop) stop = at;
        }
        position = stop;
        StepForward(stop);
        if (stop >= to) return;
    }
}

void Sequence::StepForward(float to) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.at > to + kTolerance) return;
        if (!e.tween) {
            if (e.fired) continue;
            e.fired = true;
            e.callback();   // may start other tweens, or kill this sequence
            if (killed) return;
            continue;
        }
        Tween* t = e.tween;
        if (t->killed || t->completed) continue;
        t->PlayTo(double(to) - e.at);
        if (killed) return;
    }
}

// Only a yoyo loop plays backwards: values are placed, no callback runs. What starts after
// the new position goes back to its start, latest first; the rest is placed in start order,
// so that of two tweens on one value the one that started last has the final word.
void Sequence::MoveBackward(float to) {
    for (std::size_t i = entries.size(); i-- > 0;) {
        const Entry& e = entries[i];
        if (e.at <= to) break;
        if (e.tween && e.tween->started && !e.tween->killed && e.at <= position + kTolerance) e.tween->PlayTo(0);
    }
    for (const Entry& e : entries) {
        if (e.at > to) break;
        if (e.tween && e.tween->started && !e.tween->killed) e.tween->PlayTo(double(to) - e.at);
    }
    position = to;
}

// Latest first, so that of two tweens on one value the earliest start value wins.
void Sequence::RestartLoop() {
    for (std::size_t i = entries.size(); i-- > 0;)
        if (Tween* t = entries[i].tween; t && !t->killed) t->Rewind();
    for (Entry& e : entries) e.fired = false;
    position = 0;
}

bool Sequence::ReferencesTarget(const Entity* e) const {
    return std::any_of(entries.begin(), entries.end(),
                       [e](const Entry& x) { return x.tween && !x.tween->killed && x.tween->DependsOn(e); });
}

bool Sequence::ReferencesDestroyed() const {
    return std::any_of(entries.begin(), entries.end(),
                       [](const Entry& x) { return x.tween && !x.tween->killed && x.tween->TouchesDestroyed(); });
}

void Sequence::Recycle(TweenManager& manager) {
    for (Entry& e : entries)
        if (e.tween) manager.Release(e.tween);
    entries.clear();
    length = 0;
    lastAppendAt = 0;
    position = 0;
    Tween::Recycle(manager);
}

int Sequence::KillNested(const Entity* e, bool complete) {
    int count = 0;
    for (const Entry& x : entries) {
        Tween* t = x.tween;
        if (!t || t->killed) continue;
        if (t->target == e || t->link == e) {
            t->Kill(complete);
            ++count;
        } else {
            count += t->KillNested(e, complete);
        }
        if (killed) break;   // a completion may have killed this sequence
    }
    return count;
}

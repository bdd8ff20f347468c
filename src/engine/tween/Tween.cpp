// The playhead shared by every tween: delay, loops, completion and kill.
#include "engine/tween/Tween.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/tween/TweenManager.h"
#include <algorithm>
#include <cmath>

namespace {
// Frame times do not add up exactly: 18 steps of 1/60 s must finish a 0.3 s tween.
constexpr double kTolerance = 1e-5;
}

Tween* Tween::SetEase(Ease e) {
    ease = e;
    return this;
}

Tween* Tween::SetLoops(int count, LoopType type) {
    loops = count < 0 ? -1 : std::max(count, 1);
    loopType = type;
    return this;
}

Tween* Tween::SetDelay(float seconds) {
    delay = std::max(seconds, 0.0f);
    return this;
}

Tween* Tween::SetLink(const Entity* entity) {
    link = entity;
    return this;
}

Tween* Tween::SetUpdate(bool onRealTime) {
    realTime = onRealTime;
    return this;
}

Tween* Tween::OnComplete(TweenCallback action) {
    onComplete = std::move(action);
    return this;
}

bool Tween::DependsOn(const Entity* e) const {
    return e && (target == e || link == e || ReferencesTarget(e));
}

bool Tween::ReferencesTarget(const Entity*) const { return false; }

bool Tween::ReferencesDestroyed() const { return false; }

bool Tween::TouchesDestroyed() const {
    return (target && target->IsDestroyed()) || (link && link->IsDestroyed()) || ReferencesDestroyed();
}

void Tween::RestartLoop() { Goto(0); }

void Tween::Recycle(TweenManager&) {
    target = nullptr;
    link = nullptr;
    ease = Ease::OutQuad;
    loops = 1;
    loopType = LoopType::Restart;
    delay = 0;
    elapsed = 0;
    curLoop = 0;
    bornFrame = 0;
    realTime = false;
    started = false;
    killed = false;
    completed = false;
    nested = false;
    onComplete.Reset();
}

void Tween::Rewind() {
    curLoop = 0;
    completed = false;
    if (started) RestartLoop();
}

void Tween::GotoInLoop(int loop, float t) { Goto(IsForwardLoop(loop) ? t : Duration() - t); }

void Tween::Complete() {
    completed = true;
    // A finished top-level tween is gone, also for its own OnComplete (which may Kill it).
    if (!nested) killed = true;
    if (onComplete) onComplete();
}

bool Tween::PlayTo(double time) {
    if (!started) {
        if (time + kTolerance < delay) return false;
        started = true;
        Startup();
        if (killed) return true;
    }
    const float length = Duration();
    const bool forever = loops < 0;
    const int count = forever ? 1 : std::max(loops, 1);
    // Within the tolerance of a start counts as the start, as it does for an end.
    const double played = time - delay < kTolerance ? 0.0 : time - delay;

    int loop = 0;
    double local = length;
    bool atEnd = false;
    if (length <= kTolerance) {
        // Nothing to spread over time: every loop at once (an endless one counts once).
        loop = count - 1;
        atEnd = true;
    } else if (!forever && played + kTolerance >= double(length) * count) {
        loop = count - 1;
        atEnd = true;
    } else {
        loop = static_cast<int>(std::floor((played + kTolerance) / length));
        local = played - double(loop) * length;
        if (local < kTolerance) local = 0;
    }

    if (loop > curLoop) {
        GotoInLoop(curLoop, length);   // finish the loop the playhead was in
        if (killed) return true;
        while (curLoop < loop) {
            ++curLoop;
            if (IsForwardLoop(curLoop)) RestartLoop();
            if (curLoop < loop) {
                GotoInLoop(curLoop, length);
                if (killed) return true;
            }
        }
    } else if (loop < curLoop) {
        curLoop = loop;   // played backwards by a yoyo sequence around it
    }
    GotoInLoop(loop, static_cast<float>(local));
    if (killed) return true;
    if (atEnd && !completed) Complete();
    return atEnd;
}

double Tween::DelayLeft() const {
    if (started) return 0;
    return std::max(0.0, double(delay) - elapsed - kTolerance);
}

bool Tween::Advance(float dt) {
    if (killed) return true;
    elapsed += dt;
    const bool atEnd = PlayTo(elapsed);
    if (atEnd || killed) {
        killed = true;
        return true;
    }
    return false;
}

void Tween::Kill(bool complete) {
    if (killed) return;
    if (complete && !completed) {
        // The callbacks that run now must not see this tween (or any other) freed under them.
        TweenManager* manager = Engine::Exists() ? &Engine::Current().Tweens() : nullptr;
        if (manager) ++manager->busy;
        if (loops < 0) loops = curLoop + 1;   // an endless tween ends with its current loop
        const double end = double(delay) + double(Duration()) * std::max(loops, 1) + kTolerance;
        PlayTo(std::max(end, elapsed));
        if (manager) --manager->busy;
    }
    killed = true;
}

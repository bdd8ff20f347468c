// The lists of running and free tweens. Tweens only go back to their free list when no tween
// code is on the stack, so a callback may kill anything, its own sequence included.
#include "engine/tween/TweenManager.h"
#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include <algorithm>
#include <utility>

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

void TweenManager::SetKind(Tween& t, std::size_t kind) { t.poolKind = kind; }

unsigned long long TweenManager::FrameNow() const {
    if (updating) return lastFrame;
    const unsigned long long engineFrame = Engine::Exists() ? Engine::Current().clock.frameCount : 0;
    return std::max(engineFrame, lastFrame);
}

Tween* TweenManager::Adopt(Tween* tween) {
    tween->bornFrame = FrameNow();
    added.push_back(tween);
    return tween;
}

void TweenManager::Update(float dt, float realDt) {
    // Frames count up even when the engine's clock does not move (a bench driving us alone).
    const unsigned long long engineFrame = Engine::Exists() ? Engine::Current().clock.frameCount : 0;
    const unsigned long long frame = std::max(engineFrame, lastFrame + 1);
    lastFrame = frame;

    // Tweens made in an earlier frame start now; those made during this frame wait for the next.
    for (Tween*& t : added)
        if (t && t->bornFrame < frame) active.push_back(std::exchange(t, nullptr));
    std::erase(added, nullptr);

    ++busy;
    updating = true;
    const std::size_t count = active.size();   // nothing is added to `active` below
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = active[i];
        if (!t || t->killed) continue;
        // An entity on its way out is not animated any more, nor are its completions run.
        if (t->TouchesDestroyed()) {
            t->killed = true;
            continue;
        }
        t->Advance(t->realTime ? realDt : dt);
    }
    updating = false;
    --busy;
    SweepIfIdle();
}

void TweenManager::KillTarget(const Entity* target) {
    if (!target) return;
    ++busy;
    for (auto* list : {&active, &added})
        for (Tween* t : *list)
            if (t && !t->killed && t->DependsOn(target)) t->Kill(false);
    --busy;
    SweepIfIdle();
}

int TweenManager::Kill(const Entity* target, bool complete) {
    if (!target) return 0;
    int killedCount = 0;
    ++busy;
    // Completing runs callbacks, which may add tweens: index loops over what existed at the call.
    for (auto* list : {&active, &added}) {
        const std::size_t count = list->size();
        for (std::size_t i = 0; i < count; ++i) {
            Tween* t = (*list)[i];
            if (!t || t->killed) continue;
            if (t->target != target && t->link != target) {
                killedCount += t->KillNested(target, complete);
                continue;
            }
            t->Kill(complete);
            ++killedCount;
        }
    }
    --busy;
    SweepIfIdle();
    return killedCount;
}

void TweenManager::KillAll() {
    ++busy;
    for (auto* list : {&active, &added})
        for (Tween* t : *list)
            if (t) t->killed = true;
    --busy;
    SweepIfIdle();
}

TweenManager::Due TweenManager::NextDue() const {
    // One made this frame starts counting its delay in the next, as if it had been there.
    Due due;
    for (const std::vector<Tween*>* list : {&active, &added}) {
        for (const Tween* t : *list) {
            if (!t || t->killed) continue;
            const double wait = t->DelayLeft();
            if (wait <= 0) {
                due.nextFrame = true;
                return due;
            }
            double& in = t->realTime ? due.realIn : due.gameIn;
            in = std::min(in, wait);
        }
    }
    return due;
}

std::size_t TweenManager::ActiveCount() const {
    auto alive = [](const Tween* t) { return t && !t->killed; };
    return static_cast<std::size_t>(std::count_if(active.begin(), active.end(), alive) +
                                    std::count_if(added.begin(), added.end(), alive));
}

bool TweenManager::Detach(Tween* tween) {
    // The slot stays, empty, so that a loop walking the list keeps its place. A tween about to
    // be nested is nearly always the last one made.
    for (auto* list : {&added, &active})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (*it == tween) {
                *it = nullptr;
                return true;
            }
    return false;
}

void TweenManager::Release(Tween* tween) {
    tween->Recycle(*this);
    freeLists[tween->poolKind].push_back(tween);
}

void TweenManager::Sweep() {
    for (auto* list : {&active, &added})
        std::erase_if(*list, [this](Tween* t) {
            if (!t) return true;
            if (!t->killed) return false;
            Release(t);
            return true;
        });
}

void TweenManager::SweepIfIdle() {
    if (busy == 0) Sweep();
}

// The list of running tweens. Tweens are only freed when no tween code is on the stack, so a
// callback may kill anything, its own sequence included.
#include "engine/tween/TweenManager.h"
#include "engine/Engine.h"
#include "engine/tween/Tween.h"
#include <algorithm>

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

unsigned long long TweenManager::FrameNow() const {
    if (updating) return lastFrame;
    const unsigned long long engineFrame = Engine::Exists() ? Engine::Current().clock.frameCount : 0;
    return std::max(engineFrame, lastFrame);
}

Tween* TweenManager::Adopt(std::unique_ptr<Tween> tween) {
    Tween* raw = tween.get();
    raw->bornFrame = FrameNow();
    added.push_back(std::move(tween));
    return raw;
}

void TweenManager::Update(float dt, float realDt) {
    // Frames count up even when the engine's clock does not move (a bench driving us alone).
    const unsigned long long engineFrame = Engine::Exists() ? Engine::Current().clock.frameCount : 0;
    const unsigned long long frame = std::max(engineFrame, lastFrame + 1);
    lastFrame = frame;

    // Tweens made in an earlier frame start now; those made during this frame wait for the next.
    for (auto& t : added)
        if (t && t->bornFrame < frame) active.push_back(std::move(t));
    std::erase_if(added, [](const std::unique_ptr<Tween>& t) { return !t; });

    ++busy;
    updating = true;
    const std::size_t count = active.size();   // nothing is added to `active` below
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = active[i].get();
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
        for (auto& t : *list)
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
            Tween* t = (*list)[i].get();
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
        for (auto& t : *list)
            if (t) t->killed = true;
    --busy;
    SweepIfIdle();
}

std::size_t TweenManager::ActiveCount() const {
    auto alive = [](const std::unique_ptr<Tween>& t) { return t && !t->killed; };
    return static_cast<std::size_t>(std::count_if(active.begin(), active.end(), alive) +
                                    std::count_if(added.begin(), added.end(), alive));
}

std::unique_ptr<Tween> TweenManager::Detach(Tween* tween) {
    // The slot stays, empty, so that a loop walking the list keeps its place.
    for (auto* list : {&added, &active})
        for (auto& t : *list)
            if (t.get() == tween) return std::move(t);
    return nullptr;
}

void TweenManager::Sweep() {
    auto gone = [](const std::unique_ptr<Tween>& t) { return !t || t->killed; };
    std::erase_if(active, gone);
    std::erase_if(added, gone);
}

void TweenManager::SweepIfIdle() {
    if (busy == 0) Sweep();
}

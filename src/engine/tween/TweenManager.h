// Owns every running tween and advances them once per frame, after the frame tasks.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class Entity;
class Tween;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    // Advances every playing tween by dt game seconds (realDt for tweens set to real time).
    // Tweens created during this call start in the next frame.
    void Update(float dt, float realDt);
    // Kills, without completing, every tween that targets or is linked to `target`, and every
    // sequence holding such a tween. Called when an entity is destroyed.
    void KillTarget(const Entity* target);
    // Kills every tween that targets or is linked to `target`, nested ones included (their
    // sequences play on without them); completes each first when `complete` is set.
    int Kill(const Entity* target, bool complete);
    void KillAll();
    std::size_t ActiveCount() const;

    // Used by the tween factories.
    Tween* Adopt(std::unique_ptr<Tween> tween);

private:
    friend class Tween;
    friend class Sequence;
    // Hands a tween over to the sequence that nests it.
    std::unique_ptr<Tween> Detach(Tween* tween);
    unsigned long long FrameNow() const;
    void Sweep();
    // Frees killed tweens, unless an update or a kill is under way further up the stack.
    void SweepIfIdle();

    std::vector<std::unique_ptr<Tween>> active;
    std::vector<std::unique_ptr<Tween>> added;   // created this frame
    int busy = 0;                      // nested Update/Kill calls: frees are deferred while > 0
    unsigned long long lastFrame = 0;  // frame of the last Update
    bool updating = false;
};

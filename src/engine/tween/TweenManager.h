// Owns every tween object and advances the running ones once per frame, after the frame tasks.
// A finished tween's object goes to a free list of its kind and serves a later tween, so that
// after the first moves tweens, sequences and their callbacks take nothing from the heap.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

class Entity;
class Tween;

class TweenManager {
public:
    // Kinds of tween object, one free list each (the factories give their own kinds numbers).
    static constexpr std::size_t KindCount = 8;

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
    // When a tween next moves, from the frame just run: `nextFrame` when one plays (or was just
    // made), else the seconds until the first waiting out its delay starts, on the game's clock
    // and on the real one.
    struct Due {
        bool nextFrame = false;
        double gameIn = Never, realIn = Never;
        static constexpr double Never = 1e300;
    };
    Due NextDue() const;
    // Tween objects made so far, running or free: this stops growing once play is warm.
    std::size_t CreatedCount() const { return storage.size(); }

    // Used by the tween factories: an object of kind `kind` in a new tween's state (reused when
    // one is free), to be set up and then handed to Adopt.
    template <class T> T* Acquire(std::size_t kind) {
        std::vector<Tween*>& list = freeLists[kind];
        if (!list.empty()) {
            Tween* reused = list.back();
            list.pop_back();
            return static_cast<T*>(reused);
        }
        auto made = std::make_unique<T>();
        T* raw = made.get();
        SetKind(*raw, kind);
        storage.push_back(std::move(made));
        return raw;
    }
    Tween* Adopt(Tween* tween);

private:
    friend class Tween;
    friend class Sequence;
    static void SetKind(Tween& t, std::size_t kind);
    // Takes a tween off the running lists for the sequence that nests it; false if not there.
    bool Detach(Tween* tween);
    // Back to its free list (a sequence's nested tweens with it).
    void Release(Tween* tween);
    unsigned long long FrameNow() const;
    void Sweep();
    // Frees killed tweens, unless an update or a kill is under way further up the stack.
    void SweepIfIdle();

    std::vector<std::unique_ptr<Tween>> storage;   // every object, whatever its state
    std::array<std::vector<Tween*>, KindCount> freeLists;
    std::vector<Tween*> active;
    std::vector<Tween*> added;         // created this frame
    int busy = 0;                      // nested Update/Kill calls: frees are deferred while > 0
    unsigned long long lastFrame = 0;  // frame of the last Update
    bool updating = false;
};

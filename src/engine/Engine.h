// The engine: owns the entities, runs the frame, loads scenes by name.
//
// Frame order, the same in the app and in tests (Step):
//   apply queued input -> UI pointer events -> Update of every active component (creation
//   order; Start first when due) -> resume due frame tasks -> advance tweens -> delayed sounds
//   -> destroy what was marked -> apply a pending scene load.
#pragma once
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Entity;
class Component;
class TweenManager;
class EventSystem;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // One frame of `dt` game seconds (times the time scale) and `realDt` real seconds.
    void Step(float dt, float realDt);
    void Step(float dt) { Step(dt, dt); }
    // The same after `skipped` frames of `skippedDt` seconds each in which nothing was due
    // (a window that slept through them): the clock and the frame count move as if they had
    // been stepped, and this frame's deltaTime spans them all (`realDt` counts them too).
    void Step(float dt, float realDt, uint32_t skipped, float skippedDt);

    // Real seconds from the frame just stepped until the engine next has work: 0 when the
    // next frame has (a tween plays, a task waits for a frame, input is queued, a scene
    // loads), NeverDue when nothing will until an event comes.
    static constexpr double NeverDue = 1e300;
    double RealSecondsToNextDue() const;

    // Scenes: a builder creates the scene's entities; components wake after it returns.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Loads now, replacing the current scene (used to start the app).
    void LoadSceneNow(const std::string& name);
    // Loads at the end of the current frame.
    void LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene; }
    uint64_t SceneLoadCount() const { return sceneLoads; }
    void DontDestroyOnLoad(Entity* entity);

    // Builds entities without waking them; waking happens when the outermost scope closes.
    // Scene builders and templates run inside one, so references can be set before Awake.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    // App sent to the background (true) or back (false): every active component hears it.
    void SendApplicationPause(bool paused);
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Plays a clip after `delay` seconds of game time.
    void PlayDelayed(std::string clip, float volume, float delay);

    const std::vector<std::unique_ptr<Entity>>& Roots() const { return roots; }
    Entity* Find(const std::string& name) const;
    // Find, but an entity active in the hierarchy wins over inactive ones of the same name.
    Entity* FindActive(const std::string& name) const;   // first entity of that name, depth first
    TweenManager& Tweens() { return *tweens; }
    Scheduler& Tasks() { return scheduler; }
    EventSystem& UIEvents() { return *uiEvents; }

    // Time and input state read through the Time and Input facades.
    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        double time = 0, realTime = 0;
        uint64_t frameCount = 0;
    } clock;

    struct PointerState {
        Vector2 position{0, 0};
        bool held = false, down = false, up = false, back = false;
        NavKey navKey = NavKey::None;
    } pointer;
    struct InputEvent {
        enum Kind { Move, Press, Release, Back, Key } kind;
        Vector2 pos;
        NavKey key = NavKey::None;
    };
    std::vector<InputEvent> inputQueue;   // oldest first; kept, not freed, between frames

    int screenWidth = 540, screenHeight = 960;
    int notifiedWidth = 0, notifiedHeight = 0;   // the size components last heard of
    float screenDpi = 160;
    bool screenHandheld = false;

private:
    friend class Entity;
    friend class Component;
    friend class Transform;
    void ApplyInput();
    void NotifyScreenResize();
    void RunUpdates();
    void RunDelayedSounds();
    void DestroyMarked();
    void ApplySceneLoad();
    void UnloadScene();
    void EndBuild();

    // Entity and component bookkeeping.
    Entity* AddRoot(std::unique_ptr<Entity> e);
    std::unique_ptr<Entity> TakeRoot(Entity* e);
    void Register(Component* c);
    void Wake(Component* c);              // Awake once, then OnEnable
    void Enable(Component* c);
    void Disable(Component* c);
    void DestroyTrees(const std::vector<Entity*>& tops);
    void MarkForDestroy(Entity* e);

    Engine* previous = nullptr;   // the engine that was current before this one
    std::vector<std::unique_ptr<Entity>> roots;
    std::vector<Component*> components;   // creation order; nullptr once destroyed
    std::vector<Component*> pendingWake;
    std::vector<Component*> dueReporters;   // components that set reportsDue, creation order
    bool startsPending = false;             // a component woke and has yet to Start
    std::vector<Entity*> toDestroy;
    int buildDepth = 0;
    bool componentsDirty = false;

    std::map<std::string, SceneBuilder, std::less<>> scenes;
    std::string activeScene;
    std::string pendingScene;
    uint64_t sceneLoads = 0;
    bool quitRequested = false;

    Scheduler scheduler;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<EventSystem> uiEvents;

    struct DelayedSound { std::string clip; float volume; double at; };
    std::vector<DelayedSound> delayedSounds;
};

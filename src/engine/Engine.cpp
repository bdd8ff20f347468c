/*
 * Runs a stack of engines, each owning a tree of entities and a flat registry of their components.
 * Step moves the clock first, so the later stages of a frame share one time, and it leaves freeing
 * marked entities and queued scene changes to the end. A component enters through Register, wakes
 * at once or when the outermost BuildScope closes, and leaves through DestroyTrees, which blanks
 * its registry slot until RunUpdates compacts the list. Callbacks may add, disable or destroy
 * components at almost any point, so loops over the registry go by index and check again.
 */
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "os/AudioDevice.h"
#include "os/Log.h"
#include <algorithm>
#include <cassert>

namespace {
Engine* current = nullptr;
}

// Engines nest: the newest is current until it is destroyed, then the one before it again.
// The game has one; tests sometimes hold a second for a moment.
Engine::Engine()
    : previous(current), tweens(std::make_unique<TweenManager>()), uiEvents(std::make_unique<EventSystem>()) {
    current = this;
}

Engine::~Engine() {
    // DestroyTrees erases from roots, so it is given a copy of the pointers. This engine stays
    // current until the end because OnDisable and OnDestroy may call Engine::Current().
    std::vector<Entity*> all;
    for (auto& r : roots) all.push_back(r.get());
    for (Entity* e : all) e->MarkDestroyed();
    DestroyTrees(all);   // kept entities too
    tweens->KillAll();
    roots.clear();
    components.clear();
    assert(current == this && "engines are destroyed newest first");
    current = previous;
}

Engine& Engine::Current() {
    assert(current && "no engine");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

// ---- frame -----------------------------------------------------------------------------

void Engine::Step(float dt, float realDt) { Step(dt, realDt, 0, 0); }

void Engine::Step(float dt, float realDt, uint32_t skipped, float skippedDt) {
    // Skipped frames add to the clock one by one, as stepping them would have: a wait ends at
    // the same time and in the same frame whether the frames before it ran or not.
    const double timeBefore = clock.time;
    // With time 10, scale 1, two skipped frames of 0.5 and a dt of 0.5, the clock passes 10.5 and
    // 11 and ends at 11.5. Multiplying instead of adding could round differently.
    for (uint32_t i = 0; i < skipped; ++i) clock.time += skippedDt * clock.timeScale;
    clock.frameCount += skipped;
    clock.deltaTime = dt * clock.timeScale;
    clock.time += clock.deltaTime;
    // Replaces this frame's own step with the whole span, 1.5 in that example, so updates and
    // tweens also cover the skipped frames.
    clock.deltaTime = static_cast<float>(clock.time - timeBefore);
    clock.unscaledDeltaTime = realDt;
    clock.realTime += realDt;
    ++clock.frameCount;

    NotifyScreenResize();
    ApplyInput();
    uiEvents->Process();
    RunUpdates();
    scheduler.ResumeDue(clock.frameCount, clock.time, clock.realTime);
    tweens->Update(clock.deltaTime, realDt);
    RunDelayedSounds();
    DestroyMarked();
    ApplySceneLoad();
}

double Engine::RealSecondsToNextDue() const {
    // Each of these is handled by the next Step whatever the clock says, so there is no time to
    // sleep.
    if (!inputQueue.empty() || !pendingScene.empty() || !toDestroy.empty() || startsPending ||
        notifiedWidth != screenWidth || notifiedHeight != screenHeight)
        return 0;
    const Scheduler::Due tasks = scheduler.NextDue();
    if (tasks.nextFrame) return 0;
    const TweenManager::Due tweening = tweens->NextDue();
    if (tweening.nextFrame) return 0;
    double gameAt = tasks.gameAt;
    for (const DelayedSound& d : delayedSounds) gameAt = std::min(gameAt, d.at);
    // Due times are absolute, so the clock is subtracted: a sound due at 12 with the clock at 10
    // is 2 game seconds away, which becomes 4 real seconds at a time scale of 0.5. An overdue time
    // counts as 0.
    double gameIn = gameAt >= Scheduler::Due::Never ? NeverDue : std::max(0.0, gameAt - clock.time);
    gameIn = std::min(gameIn, tweening.gameIn);
    for (const Component* c : dueReporters) {
        // RunUpdates passes over inactive components, so their due times must not wake the engine.
        if (!c->enabledNow || !c->owner->hierarchyActive) continue;
        gameIn = std::min(gameIn, std::max(0.0, c->UpdateDueIn()));
        if (gameIn <= 0) return 0;
    }
    double realIn = tasks.realAt >= Scheduler::Due::Never ? NeverDue : std::max(0.0, tasks.realAt - clock.realTime);
    realIn = std::min(realIn, tweening.realIn);
    // Game time stands still at a time scale of 0: its waits are due only once it moves.
    if (gameIn < NeverDue && clock.timeScale > 0) realIn = std::min(realIn, gameIn / clock.timeScale);
    return realIn;
}

void Engine::ApplyInput() {
    pointer.down = pointer.up = pointer.back = false;
    pointer.navKey = NavKey::None;
    bool transitioned = false;
    std::size_t used = 0;
    for (; used < inputQueue.size(); ++used) {
        const InputEvent ev = inputQueue[used];
        if (ev.kind == InputEvent::Move) { pointer.position = ev.pos; continue; }
        if (ev.kind == InputEvent::Back) { pointer.back = true; continue; }
        if (ev.kind == InputEvent::Key) {
            if (pointer.navKey != NavKey::None) break;   // one key per frame, in order
            pointer.navKey = ev.key;
            continue;
        }
        // A press and release queued together are spread over two frames: the first takes the
        // press and stops at the release, which stays queued with all that follows it. Otherwise
        // down and up would be set in the same frame.
        if (transitioned) break;   // one press or release per frame
        transitioned = true;
        pointer.position = ev.pos;
        // The held checks drop a repeated press or a stray release, though either still uses up
        // this frame's one transition.
        if (ev.kind == InputEvent::Press && !pointer.held) { pointer.held = true; pointer.down = true; }
        if (ev.kind == InputEvent::Release && pointer.held) { pointer.held = false; pointer.up = true; }
    }
    // What this frame took goes; the queue keeps its room for the next events.
    inputQueue.erase(inputQueue.begin(), inputQueue.begin() + static_cast<std::ptrdiff_t>(used));
}

void Engine::NotifyScreenResize() {
    if (notifiedWidth == screenWidth && notifiedHeight == screenHeight) return;
    const bool first = notifiedWidth == 0;
    notifiedWidth = screenWidth;
    notifiedHeight = screenHeight;
    if (first) return;   // the size a scene starts with is not a change
    // Components registered by a callback lie past this count and are not called.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->enabledNow && c->owner->hierarchyActive) c->OnScreenResize(screenWidth, screenHeight);
    }
}

void Engine::RunUpdates() {
    startsPending = false;   // set again by whatever wakes during the updates
    const std::size_t count = components.size();   // components added now update next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (!c || !c->enabledNow || !c->owner->hierarchyActive) continue;
        if (!c->started) {
            c->started = true;
            c->Start();
            // Start may disable this component or destroy it outright, for instance by loading a
            // scene at once. The slot is tested first because c may already be freed when it is
            // null.
            if (!components[i] || !c->enabledNow || !c->owner->hierarchyActive) continue;
        }
        c->Update();
    }
    // Compacting waits until the loop is over, since moving entries during it would skip some.
    // Each survivor gets its new registryIndex, which DestroyTrees relies on to blank the right
    // slot.
    if (componentsDirty) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < components.size(); ++r) {
            if (!components[r]) continue;
            components[r]->registryIndex = w;
            components[w++] = components[r];
        }
        components.resize(w);
        componentsDirty = false;
    }
}

void Engine::PlayDelayed(std::string clip, float volume, float delay) {
    // The due time is in game time, so the wait stretches with the time scale. A delay of 0 asked
    // for during an update plays later in that same frame.
    delayedSounds.push_back({std::move(clip), volume, clock.time + delay});
}

void Engine::RunDelayedSounds() {
    if (delayedSounds.empty()) return;
    for (std::size_t i = 0; i < delayedSounds.size();) {
        // The small margin absorbs rounding in the summed clock: a sound due at 1.0 plays at
        // 0.9999995 instead of one frame late.
        if (clock.time + 1e-6 >= delayedSounds[i].at) {
            AudioDevice::Current().Play(delayedSounds[i].clip, delayedSounds[i].volume);
            delayedSounds.erase(delayedSounds.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void Engine::SendApplicationPause(bool paused) {
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->enabledNow && c->owner->hierarchyActive) c->OnApplicationPause(paused);
    }
}

Entity* Engine::Find(const std::string& name) const {
    for (auto& r : roots) {
        if (r->name == name && !r->pendingDestroy) return r.get();
        if (Entity* e = r->FindChild(name)) return e;
    }
    return nullptr;
}

namespace {
Entity* FindActiveIn(Entity* e, const std::string& name) {
    // An inactive or destroyed entity rules out its whole subtree, because both states are passed
    // down to the children.
    if (!e->activeInHierarchy() || e->IsDestroyed()) return nullptr;
    if (e->name == name) return e;
    for (std::size_t i = 0; i < e->childCount(); ++i)
        if (Entity* found = FindActiveIn(e->GetChild(i), name)) return found;
    return nullptr;
}
} // namespace

Entity* Engine::FindActive(const std::string& name) const {
    for (auto& r : roots)
        if (Entity* e = FindActiveIn(r.get(), name)) return e;
    return Find(name);
}

// ---- components ------------------------------------------------------------------------

void Engine::Register(Component* c) {
    c->registryIndex = components.size();
    components.push_back(c);
    if (c->reportsDue) dueReporters.push_back(c);
    // Within a build even components of inactive entities are queued; EndBuild decides by the
    // state they have by then.
    if (buildDepth > 0) pendingWake.push_back(c);
    else if (c->owner->hierarchyActive) Wake(c);
}

void Engine::Wake(Component* c) {
    if (c->destroyed) return;
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    // Checked again because Awake may have deactivated the entity or destroyed the component.
    if (!c->enabledNow && !c->destroyed && c->owner->hierarchyActive) {
        // Set before OnEnable, so a nested Enable returns early and a Disable from inside the
        // callback takes effect.
        c->enabledNow = true;
        if (!c->started) startsPending = true;
        c->OnEnable();
    }
}

void Engine::Enable(Component* c) {
    if (c->destroyed || c->enabledNow) return;
    if (buildDepth > 0 && !c->awoken) {   // woken when the build scope closes
        // Register may have queued the same component already. The second Wake then does nothing,
        // as awoken and enabledNow are set.
        pendingWake.push_back(c);
        return;
    }
    Wake(c);
}

void Engine::Disable(Component* c) {
    if (c->enabledNow) {
        c->enabledNow = false;
        c->OnDisable();
    }
    c->StopAllCoroutines();
}

Engine::BuildScope::BuildScope() { ++Engine::Current().buildDepth; }

Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::Current();
    if (--e.buildDepth == 0) e.EndBuild();
}

void Engine::EndBuild() {
    std::vector<Component*> wake;
    // Awake may open a build scope of its own, whose end calls EndBuild again. The swap gives that
    // call a fresh list and keeps this loop's vector unchanged.
    wake.swap(pendingWake);
    for (Component* c : wake)
        if (!c->destroyed && c->owner->hierarchyActive) Wake(c);
}

// ---- entities --------------------------------------------------------------------------

Entity* Engine::AddRoot(std::unique_ptr<Entity> e) {
    Entity* raw = e.get();
    roots.push_back(std::move(e));
    return raw;
}

std::unique_ptr<Entity> Engine::TakeRoot(Entity* e) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](const std::unique_ptr<Entity>& r) { return r.get() == e; });
    assert(it != roots.end());
    // Ownership moves out before the erase, which would otherwise free the entity.
    std::unique_ptr<Entity> owned = std::move(*it);
    roots.erase(it);
    return owned;
}

void Engine::DontDestroyOnLoad(Entity* entity) {
    while (entity->parent()) entity = entity->parent();
    entity->keepOnLoad = true;
}

void Entity::MarkDestroyed() {
    pendingDestroy = true;
    for (auto& ch : children) ch->MarkDestroyed();
}

void Engine::MarkForDestroy(Entity* e) {
    e->MarkDestroyed();
    toDestroy.push_back(e);
}

namespace {
void CollectSubtree(Entity* e, std::vector<Entity*>& out) {
    out.push_back(e);
    for (std::size_t i = 0; i < e->childCount(); ++i) CollectSubtree(e->GetChild(i), out);
}
}

// Destroys whole subtrees in three passes so that OnDisable and OnDestroy of one component can
// still reach the others: disable everything, then destroy everything, then free the memory.
void Engine::DestroyTrees(const std::vector<Entity*>& tops) {
    std::vector<Entity*> all;
    for (Entity* e : tops) CollectSubtree(e, all);
    for (Entity* x : all)
        for (std::size_t i = 0; i < x->components.size(); ++i) Disable(x->components[i].get());
    for (Entity* x : all) {
        for (std::size_t i = 0; i < x->components.size(); ++i) {
            Component* c = x->components[i].get();
            if (c->destroyed) continue;
            c->destroyed = true;
            // A component that never had Awake, such as one on an entity that was never active,
            // gets no OnDestroy either.
            if (c->awoken) c->OnDestroy();
            // Blanked, not erased, so that the other components' indices and any loop now running
            // over the registry stay valid.
            components[c->registryIndex] = nullptr;
            componentsDirty = true;
            if (c->reportsDue) std::erase(dueReporters, c);
        }
        tweens->KillTarget(x);
        uiEvents->Forget(x);
    }
    for (Entity* e : tops) {
        // Erasing the owning pointer frees the entity with its children and components, so it
        // comes after all callbacks are done.
        auto& siblings = e->parent() ? e->parent()->children : roots;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const std::unique_ptr<Entity>& c) { return c.get() == e; });
        if (it != siblings.end()) siblings.erase(it);
    }
}

void Engine::DestroyMarked() {
    if (toDestroy.empty()) return;
    std::vector<Entity*> list;
    // An entity marked by a callback during this pass goes into the emptied queue and waits for
    // the next one.
    list.swap(toDestroy);
    // Keep only the tops: a child goes with its destroyed parent.
    std::vector<Entity*> tops;
    for (Entity* e : list) {
        // If child B was marked before its parent A, the list holds both. B finds A above it and
        // is dropped, leaving A alone; keeping both would have DestroyTrees use B after A had
        // freed it.
        bool underAnother = false;
        for (Entity* p = e->parent(); p; p = p->parent())
            if (std::find(list.begin(), list.end(), p) != list.end()) { underAnother = true; break; }
        if (!underAnother && std::find(tops.begin(), tops.end(), e) == tops.end()) tops.push_back(e);
    }
    DestroyTrees(tops);
}

// ---- scenes ----------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes[name] = std::move(builder); }

// Only the name is kept, so a later call in the same frame replaces an earlier one.
void Engine::LoadScene(const std::string& name) { pendingScene = name; }

void Engine::ApplySceneLoad() {
    if (pendingScene.empty()) return;
    std::string name;
    // Emptied before loading, so a LoadScene call made while the new scene is built or woken stays
    // pending for the next frame.
    name.swap(pendingScene);
    LoadSceneNow(name);
}

void Engine::UnloadScene() {
    std::vector<Entity*> doomed;
    for (auto& r : roots)
        if (!r->keepOnLoad) doomed.push_back(r.get());
    for (Entity* e : doomed) e->MarkDestroyed();
    toDestroy.clear();
    DestroyTrees(doomed);
    // Scene tweens die with the scene, also those that only run callbacks.
    tweens->KillAll();
    uiEvents->Reset();
}

void Engine::LoadSceneNow(const std::string& name) {
    auto it = scenes.find(name);
    // An unknown name returns before anything is unloaded, so the current scene keeps running.
    if (it == scenes.end()) {
        Log::Error("LoadScene: no scene named " + name);
        return;
    }
    // OnDestroy callbacks of the old scene still see its name as the active one; the builder sees
    // the new name.
    UnloadScene();
    activeScene = name;
    ++sceneLoads;
    {
        BuildScope scope;
        it->second();
    }
    Log::Info("Scene loaded: " + name);
}

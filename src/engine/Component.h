// The base of every behaviour on an entity, with the engine's lifecycle callbacks.
#pragma once
#include "engine/render/DrawRole.h"
#include <cstddef>
#include <cstdint>
#include <string>

class Entity;
class Transform;
class Task;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Entity& entity() const { return *owner; }
    Transform& transform() const;
    bool isActiveAndEnabled() const;
    // Text form used by diagnostics: the entity's name and the component's type.
    virtual std::string ToString() const;

    // Starts a frame task hosted on this component: its first step runs inside this call.
    // Returns an id for StopCoroutine; 0 when the host is inactive (nothing starts).
    uint64_t StartCoroutine(Task task);
    void StopCoroutine(uint64_t id);
    void StopAllCoroutines();

    template <class T> T* GetComponent() const;
    DrawRole drawRole() const { return role; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    // The screen changed size (a window resized or turned); heard before the frame's updates,
    // by every active component in creation order.
    virtual void OnScreenResize(int width, int height) {}

    // For a component whose Update has work of its own, not only in answer to input or to
    // another component (a looping animation, a timer it polls): it sets `reportsDue` in its
    // constructor and says here, while it is active, in how many seconds of game time its
    // Update next has something to do (0: the next frame; NeverDue: not until something else
    // happens). A window at rest sleeps until the soonest such time.
    static constexpr double NeverDue = 1e300;
    virtual double UpdateDueIn() const { return NeverDue; }
    bool reportsDue = false;

private:
    friend class Entity;
    friend class Engine;
    friend class Scheduler;
    Entity* owner = nullptr;
    bool awoken = false;
    bool started = false;
    bool enabledNow = false;   // OnEnable ran and OnDisable has not
    bool destroyed = false;
    int taskCount = 0;         // tasks hosted here, so disabling skips the scheduler when 0
    std::size_t registryIndex = 0;
    DrawRole role = DrawRole::None;
};

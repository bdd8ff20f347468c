/*
 * Links a component to its owning entity and to the engine's task scheduler. Starting a task needs
 * an active owner and a component not yet destroyed; otherwise the task is dropped without
 * running.
 */
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Task.h"
#include <typeinfo>

Transform& Component::transform() const { return owner->transform(); }

bool Component::isActiveAndEnabled() const { return owner && owner->activeInHierarchy() && enabledNow; }

std::string Component::ToString() const {
    std::string type = typeid(*this).name();
    // Itanium names start with the length of the name; drop it for a readable form.
    std::size_t i = 0;
    while (i < type.size() && type[i] >= '0' && type[i] <= '9') ++i;
    // A type name of 11AudioSource on an entity named Music reads "Music (AudioSource)"; without
    // an owner the name is "?".
    return (owner ? owner->name : std::string("?")) + " (" + type.substr(i) + ")";
}

uint64_t Component::StartCoroutine(Task task) {
    if (!owner || !owner->activeInHierarchy() || destroyed) return 0;
    return Engine::Current().Tasks().Start(this, std::move(task));
}

void Component::StopCoroutine(uint64_t id) { Engine::Current().Tasks().Stop(id); }

void Component::StopAllCoroutines() {
    if (taskCount > 0) Engine::Current().Tasks().StopAll(this);
}

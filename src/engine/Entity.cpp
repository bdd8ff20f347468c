/*
 * Keeps the entity tree and its active flags in step with the engine. Entities are owned by their
 * parent, or by the engine when they have none, and Create and SetParent move that ownership. An
 * entity's effective state is its own flag combined with its parent's state; SetActive and
 * SetParent recompute it, and SetHierarchyActive carries a change down the subtree, enabling or
 * disabling components on the way.
 */
#include "engine/Entity.h"
#include "engine/Engine.h"
#include <algorithm>
#include <cassert>

Entity::Entity(std::string n) : name(std::move(n)) {}

Entity::~Entity() = default;

Entity* Entity::Create(std::string name, Entity* parent) {
    std::unique_ptr<Entity> e(new Entity(std::move(name)));
    Entity* raw = e.get();
    if (parent) {
        raw->parentEntity = parent;
        // Taken straight from the parent, with no callbacks to run because there are no components
        // yet.
        raw->hierarchyActive = parent->hierarchyActive;
        parent->children.push_back(std::move(e));
    } else {
        Engine::Current().AddRoot(std::move(e));
    }
    return raw;
}

void Entity::Destroy(Entity* entity) {
    // Null and already marked entities are ignored, which includes children of a marked parent.
    if (entity && !entity->pendingDestroy) Engine::Current().MarkForDestroy(entity);
}

void Entity::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    component->role = DrawRoleOf(*component);
    roles |= DrawRoleBit(component->role);
    Component* raw = component.get();
    components.push_back(std::move(component));
    // Comes last because Register reads the owner and may run Awake at once, which can then find
    // this component through GetComponent.
    Engine::Current().Register(raw);
}

Entity* Entity::FindChild(const std::string& childName) const {
    for (auto& ch : children) {
        if (ch->name == childName) return ch.get();
        if (Entity* found = ch->FindChild(childName)) return found;
    }
    return nullptr;
}

void Entity::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    // The own flag is stored even under an inactive parent, where nothing else changes until that
    // parent is activated.
    const bool parentActive = !parentEntity || parentEntity->hierarchyActive;
    SetHierarchyActive(value && parentActive);
}

// Enables or disables this subtree as seen from outside. Children with their own flag off stay
// inactive. Components hear OnEnable top-down and OnDisable top-down, as they flip.
void Entity::SetHierarchyActive(bool value) {
    if (hierarchyActive == value) return;
    // Set before any callback, since Wake enables a component only if its owner is already active.
    hierarchyActive = value;
    Engine& engine = Engine::Current();
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (hierarchyActive != value) return;   // a callback flipped us back; it handled the rest
        Component* c = components[i].get();
        if (value) engine.Enable(c);
        else engine.Disable(c);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        Entity* ch = children[i].get();
        // If a callback turned this entity off midway, hierarchyActive is false and the remaining
        // children are not switched on.
        if (ch->selfActive) ch->SetHierarchyActive(value && hierarchyActive);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    Entity* np = newParent ? &newParent->entity : nullptr;
    Entity* self = &entity;
    if (self->parentEntity == np) return;
    for (Entity* a = np; a; a = a->parentEntity) assert(a != self && "cannot parent an entity under itself");

    // Read before the move, while the old parent still determines the world values.
    const Vector3 worldPos = position();
    const float worldRot = rotationZ();
    const Vector3 worldScale = lossyScale();

    std::unique_ptr<Entity> owned;
    if (Entity* op = self->parentEntity) {
        auto it = std::find_if(op->children.begin(), op->children.end(),
                               [&](const std::unique_ptr<Entity>& c) { return c.get() == self; });
        assert(it != op->children.end());
        owned = std::move(*it);
        op->children.erase(it);
    } else {
        owned = Engine::Current().TakeRoot(self);
    }
    self->parentEntity = np;
    if (np) np->children.push_back(std::move(owned));
    else Engine::Current().AddRoot(std::move(owned));

    if (worldPositionStays) {
        SetPosition(worldPos);
        float parentRot = 0;
        Vector3 parentScale{1, 1, 1};
        if (np) { parentRot = np->transform().rotationZ(); parentScale = np->transform().lossyScale(); }
        // A world rotation of 90 under a parent at 30 becomes a local 60, and a world scale of 6
        // under a parent scale of 2 becomes 3. A parent scale of 0 gives 0 instead of a division
        // by zero.
        localRotZ = worldRot - parentRot;
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        localScl = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                    div(worldScale.z, parentScale.z)};
        if (np == nullptr) localScl = worldScale;
    }
    const bool parentActive = !np || np->hierarchyActive;
    // Callbacks run only if the effective state differs under the new parent.
    self->SetHierarchyActive(self->selfActive && parentActive);
}

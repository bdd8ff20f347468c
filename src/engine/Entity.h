// A scene object: a name, an active flag, a transform, children and the components it owns.
#pragma once
#include "engine/Component.h"
#include "engine/Transform.h"
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class Entity {
public:
    // Entities are made through Entity::Create (or a scene builder) and owned by their parent,
    // or by the engine at the top level.
    static Entity* Create(std::string name, Entity* parent = nullptr);
    // Destroyed at the end of the frame, with its children and components.
    static void Destroy(Entity* entity);

    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    std::string name;
    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);

    Entity* parent() const { return parentEntity; }
    std::size_t childCount() const { return children.size(); }
    Entity* GetChild(std::size_t i) const { return children[i].get(); }
    // Room for `count` children, so that attaching up to that many later allocates nothing.
    void ReserveChildren(std::size_t count) { children.reserve(count); }
    // First descendant (depth first, this entity excluded) with that name, or nullptr.
    Entity* FindChild(const std::string& childName) const;
    bool IsDestroyed() const { return pendingDestroy; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (auto* t = GetComponent<T>()) out.push_back(t);
        for (auto& ch : children)
            if (includeInactive || ch->activeSelf()) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The DrawRoleBit of every component's role, for the draw list.
    uint16_t drawRoles() const { return roles; }

private:
    friend class Transform;
    friend class Engine;
    explicit Entity(std::string n);
    void Attach(std::unique_ptr<Component> component);
    void SetHierarchyActive(bool value);
    void MarkDestroyed();

    Transform xform{*this};
    bool selfActive = true;
    bool hierarchyActive = true;
    bool pendingDestroy = false;
    bool keepOnLoad = false;
    uint16_t roles = 0;
    Entity* parentEntity = nullptr;
    std::vector<std::unique_ptr<Entity>> children;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }

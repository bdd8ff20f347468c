// The pool of one kind: hidden copies ready to hand out, and those handed out. It never
// destroys a copy; it grows by one when asked while empty.
#pragma once
#include "view/EntityType.h"
#include "view/PoolData.h"
#include <vector>

class Entity;

class EntityPool {
public:
    // Makes `avaiableCount` copies at once. `defParent` (may be null) is where copies go.
    EntityPool(EntityType entityType, EntityTemplate prefObj, int avaiableCount, Entity* defParent);
    EntityPool(const EntityPool&) = delete;
    EntityPool& operator=(const EntityPool&) = delete;

    void CreateAvaiableObject();
    // Last in, first out; activated before it is returned. Null only when the template
    // produced nothing.
    Entity* GetObject();
    void ReleaseObject(Entity* obj);
    int GetAvaiableCount() const { return static_cast<int>(avaiables.size()); }
    int GetUsedCount() const { return static_cast<int>(useds.size()); }
    void LogTest() const;

private:
    EntityTemplate prefObj;
    EntityType entityType;
    // Vectors rather than linked lists: the same order and the same last-in-first-out use,
    // and once the pool has grown to its working size no move allocates.
    std::vector<Entity*> avaiables;   // all inactive
    std::vector<Entity*> useds;
    Entity* defParent;
};

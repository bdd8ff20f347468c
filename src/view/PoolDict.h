// At most one pool per kind, and the release rule: an entity goes back to the pool its tag names.
#pragma once
#include "view/EntityPool.h"
#include <map>

class PoolDict {
public:
    // False, and no copies made, when the kind already has a pool.
    bool CreatePool(EntityType entityType, EntityTemplate prefObj, int entityCount, Entity* defParrent);
    // Null when the kind has no pool.
    Entity* GetObject(EntityType type);
    // An untagged entity, or one whose kind has no pool, is logged and left as it is.
    void ReleaseObject(Entity* obj);
    int GetAvaiableCount(EntityType type) const;
    // Handed out plus available; 0 when the kind has no pool.
    int GetTotalCount(EntityType type) const;
    void LogTest(EntityType entityType) const;

private:
    std::map<EntityType, EntityPool> dict;
};

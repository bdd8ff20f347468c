/*
 * Finds the pool for each request: the caller names the kind when taking an entity, while a
 * release reads it from the entity's own tag, so whoever releases need not know it.
 */
#include "view/PoolDict.h"
#include "engine/Entity.h"
#include "os/Log.h"
#include "view/PoolEntityCtrl.h"

bool PoolDict::CreatePool(EntityType entityType, EntityTemplate prefObj, int entityCount, Entity* defParrent) {
    // Checked before building, so a refused row leaves no stray copies behind.
    if (dict.contains(entityType)) return false;
    // Builds the pool inside the map, since an EntityPool cannot be copied; the first argument is
    // the key, the second the pool's own kind.
    dict.try_emplace(entityType, entityType, std::move(prefObj), entityCount, defParrent);
    return true;
}

Entity* PoolDict::GetObject(EntityType type) {
    auto it = dict.find(type);
    return it == dict.end() ? nullptr : it->second.GetObject();
}

void PoolDict::ReleaseObject(Entity* obj) {
    // A null entity takes the same path as an untagged one and ends in the log line.
    const auto* tag = obj ? obj->GetComponent<PoolEntityCtrl>() : nullptr;
    if (tag) {
        if (auto it = dict.find(tag->GetEntityType()); it != dict.end()) {
            it->second.ReleaseObject(obj);
            return;
        }
    }
    Log::Info("Object Is Not In Pool");
}

int PoolDict::GetAvaiableCount(EntityType type) const {
    auto it = dict.find(type);
    return it == dict.end() ? 0 : it->second.GetAvaiableCount();
}

int PoolDict::GetTotalCount(EntityType type) const {
    auto it = dict.find(type);
    return it == dict.end() ? 0 : it->second.GetAvaiableCount() + it->second.GetUsedCount();
}

void PoolDict::LogTest(EntityType entityType) const {
    // A kind without a pool logs nothing.
    if (auto it = dict.find(entityType); it != dict.end()) it->second.LogTest();
}

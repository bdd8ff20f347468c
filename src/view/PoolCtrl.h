// The pool registry of the game scene: builds the pools from its rows when it wakes and is
// the one entry point to them.
#pragma once
#include "engine/Component.h"
#include "view/PoolData.h"
#include "view/PoolDict.h"
#include <vector>

class PoolCtrl : public Component {
public:
    static PoolCtrl* Instance;

    std::vector<PoolData> poolDataArray;   // one row per kind, set by the scene

    Entity* GetObject(EntityType entityType);
    void ReleaseObject(Entity* obj);
    int GetAvaiableCount(EntityType type) const;
    // Every copy the kind's pool has made: what a soak watches for growth.
    int GetTotalCount(EntityType type) const;
    void LogTest(EntityType entityType) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    PoolDict poolDict;
};

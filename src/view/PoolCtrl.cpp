/*
 * Registers itself as the shared instance on waking, builds one pool per configured row, and from
 * then on forwards each request to the PoolDict, which finds the pool by kind.
 */
#include "view/PoolCtrl.h"
#include "os/Log.h"

PoolCtrl* PoolCtrl::Instance = nullptr;

void PoolCtrl::Awake() {
    Instance = this;
    for (const PoolData& row : poolDataArray) {
        // The null parent leaves each copy where its template put it.
        if (!poolDict.CreatePool(row.entityType, row.prefObject, row.initCount, nullptr)) {
            // Each kind is named once; stopping here keeps the first pool and makes the fault plain.
            Log::Error("PoolCtrl: a second pool row for " + EntityTypeName(row.entityType) +
                       "; this row and the rows after it get no pool");
            return;
        }
    }
}

void PoolCtrl::OnDestroy() {
    // A controller that woke later has already replaced Instance and must keep it.
    if (Instance == this) Instance = nullptr;
}

Entity* PoolCtrl::GetObject(EntityType entityType) { return poolDict.GetObject(entityType); }

void PoolCtrl::ReleaseObject(Entity* obj) { poolDict.ReleaseObject(obj); }

int PoolCtrl::GetAvaiableCount(EntityType type) const { return poolDict.GetAvaiableCount(type); }

int PoolCtrl::GetTotalCount(EntityType type) const { return poolDict.GetTotalCount(type); }

void PoolCtrl::LogTest(EntityType entityType) const { poolDict.LogTest(entityType); }

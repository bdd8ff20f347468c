/*
 * Keeps a stack of inactive copies and hands them out from its end, building another only when the
 * stack is empty. A copy moves between the two vectors as it is taken and released, and is
 * switched on or off with the move. Each copy is tagged with the pool's kind when it is made.
 */
#include "view/EntityPool.h"
#include "engine/Entity.h"
#include "os/Log.h"
#include "view/PoolEntityCtrl.h"
#include <algorithm>

EntityPool::EntityPool(EntityType type, EntityTemplate templ, int avaiableCount, Entity* parent)
    : prefObj(std::move(templ)), entityType(type), defParent(parent) {
    for (int i = 0; i < avaiableCount; ++i) CreateAvaiableObject();
    useds.reserve(avaiables.size());   // taking objects out never allocates
}

void EntityPool::CreateAvaiableObject() {
    Entity* copy = prefObj ? prefObj() : nullptr;
    // A failed template adds nothing, so a pool can start with fewer copies than it was asked for.
    if (!copy) {
        Log::Error("EntityPool: the template of " + EntityTypeName(entityType) + " made no entity");
        return;
    }
    copy->SetActive(false);
    auto* tag = copy->GetComponent<PoolEntityCtrl>();
    if (!tag) tag = copy->AddComponent<PoolEntityCtrl>();
    tag->SetEntityType(entityType);
    if (defParent) copy->transform().SetParent(&defParent->transform(), true);
    avaiables.push_back(copy);
}

Entity* EntityPool::GetObject() {
    if (avaiables.empty()) {
        CreateAvaiableObject();
        // Runs after the new copy has joined the available ones: with 20 handed out and 1 new, it
        // makes room for 21, so the push below needs no allocation.
        useds.reserve(useds.size() + avaiables.size());
        Log::Warning("Add To Pool: " + EntityTypeName(entityType) + " : " + std::to_string(useds.size() + avaiables.size()));
        if (avaiables.empty()) return nullptr;
    }
    Entity* obj = avaiables.back();
    obj->SetActive(true);
    avaiables.pop_back();
    useds.push_back(obj);
    return obj;
}

void EntityPool::ReleaseObject(Entity* obj) {
    // A linear search through the copies now in use.
    if (auto it = std::find(useds.begin(), useds.end(), obj); it != useds.end()) useds.erase(it);
    avaiables.push_back(obj);
    obj->SetActive(false);
}

void EntityPool::LogTest() const {
    std::string name = "xxx";
    // Names the copy that has been out longest, else an available one; "xxx" means the pool holds
    // nothing.
    if (!useds.empty()) name = useds.front()->name;
    else if (!avaiables.empty()) name = avaiables.front()->name;
    Log::Info(name + " : u: " + std::to_string(useds.size()) + ", a: " + std::to_string(avaiables.size()));
}

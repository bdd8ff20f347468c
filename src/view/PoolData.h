// One pool row of the scene configuration: which kind, how to make one, how many up front.
#pragma once
#include "view/EntityType.h"
#include <cstdint>
#include <functional>

class Entity;

// A template: builds a fresh entity tree inside its own Engine::BuildScope and returns its
// root, so the copy wakes as a new scene object does once the factory returns.
using EntityTemplate = std::function<Entity*()>;

struct PoolData {
    EntityType entityType = EntityType::Invalid;
    EntityTemplate prefObject;
    int32_t initCount = 0;
};

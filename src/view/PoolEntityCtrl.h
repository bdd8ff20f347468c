// The tag every pooled entity carries: which pool a release returns it to. Its presence also
// marks the entity as pooled.
#pragma once
#include "engine/Component.h"
#include "view/EntityType.h"

class PoolEntityCtrl : public Component {
public:
    ::EntityType GetEntityType() const { return entityType; }
    void SetEntityType(::EntityType value) { entityType = value; }

private:
    ::EntityType entityType = ::EntityType::Invalid;
};

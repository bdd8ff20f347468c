// Keeps its entity's whole tree (from the top-level ancestor down) alive across scene loads.
#pragma once
#include "engine/Component.h"

class KeepOnSceneLoad : public Component {
protected:
    void Awake() override;
};

// The boot scene's one job: hand over to the game scene "Battle" one frame after it starts.
#pragma once
#include "engine/Component.h"
#include "engine/Task.h"

class BootCtrl : public Component {
public:
    static constexpr const char* BattleSceneName = "Battle";
    Task LoadBattleScene();

protected:
    void Start() override;
};

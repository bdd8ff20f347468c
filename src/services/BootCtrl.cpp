/*
 * Starts a coroutine that waits one frame, then loads the battle scene.
 */
#include "services/BootCtrl.h"
#include "engine/Engine.h"

void BootCtrl::Start() { StartCoroutine(LoadBattleScene()); }

Task BootCtrl::LoadBattleScene() {
    co_await NextFrame{};
    Engine::Current().LoadScene(BattleSceneName);
}

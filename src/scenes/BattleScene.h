// The game scene "Battle" written as code: services, camera, pools, themes, the board and the
// HUD with its menus. The same scene serves the window and the headless runs.
#pragma once

class Engine;

inline constexpr const char* BattleSceneName = "Battle";

// Registers the "Battle" scene builder with the engine.
void RegisterBattleScene(Engine& engine);
// Registers every scene of the game: the boot scene and "Battle".
void RegisterScenes(Engine& engine);

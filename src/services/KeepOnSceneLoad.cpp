/*
 * Asks the engine on waking to keep its entity across scene loads.
 */
#include "services/KeepOnSceneLoad.h"
#include "engine/Engine.h"

void KeepOnSceneLoad::Awake() { Engine::Current().DontDestroyOnLoad(&entity()); }

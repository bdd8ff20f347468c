// Where the services live:
// - GameCtrl sits here on a KeepOnSceneLoad entity: a score report in flight must outlive the
//   reload of "Battle" that a restart makes.
// - AdCtrl subscribes to the advertising SDK once and never unsubscribes, so it must start
//   once per run: it sits on a kept entity, made on the first load of "Battle" only.
// - EventCtrl and AudioCtrl are built first in "Battle", so they wake before any menu is
//   enabled (menus subscribe as they enable) and each reload brings fresh ones.
#include "scenes/BootScene.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "services/BootCtrl.h"
#include "services/GameCtrl.h"
#include "services/KeepOnSceneLoad.h"

void RegisterBootScene(Engine& engine) {
    engine.RegisterScene("Boot", [] {
        Entity* services = Entity::Create("Services");
        services->AddComponent<KeepOnSceneLoad>();
        services->AddComponent<GameCtrl>();

        Entity* boot = Entity::Create("BootCtrl");
        boot->AddComponent<BootCtrl>();
    });
}

// The boot scene "Boot": the hand-over to "Battle" and the services that live for the whole run.
#pragma once

class Engine;

void RegisterBootScene(Engine& engine);

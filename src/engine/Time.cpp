/*
 * Reads and writes the clock of whichever engine is current, keeping no time of its own.
 */
#include "engine/Time.h"
#include "engine/Engine.h"

float Time::deltaTime() { return Engine::Current().clock.deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().clock.unscaledDeltaTime; }
double Time::time() { return Engine::Current().clock.time; }
double Time::realtimeSinceStartup() { return Engine::Current().clock.realTime; }
uint64_t Time::frameCount() { return Engine::Current().clock.frameCount; }
float Time::timeScale() { return Engine::Current().clock.timeScale; }
// Changes only the factor; the deltaTime and time already in the clock stay as they are.
void Time::SetTimeScale(float scale) { Engine::Current().clock.timeScale = scale; }

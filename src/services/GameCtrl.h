// The long-lived task host: lives on the boot scene's kept entity, so what runs on it (the
// score report in flight) survives reloads of the game scene.
#pragma once
#include "engine/Component.h"
#include "engine/Task.h"
#include <cstdint>
#include <functional>

class Engine;

class GameCtrl : public Component {
public:
    static GameCtrl* Instance;
    static constexpr float FlushSeconds = 2;           // real time a clean exit waits at most
    static constexpr float FlushFrameSeconds = 1.0f / 60;

    // Starts a task that a clean exit waits for (a network request); 0 when nothing started.
    uint64_t StartTracked(Task task);
    int TrackedCount() const { return tracked; }

    // At exit: runs frames until no tracked task is left on the host, for at most FlushSeconds
    // of real time (and never more than that many frames). `waitFrame` passes the real time of
    // one frame; the default sleeps.
    static void FlushBeforeExit(Engine& engine, const std::function<void(float seconds)>& waitFrame = {});

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Task Tracked(Task inner);
    int tracked = 0;
};

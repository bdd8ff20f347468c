// The long-lived task host: lives on the boot scene's kept entity, so what runs on it (the
// score reports being sent) survives reloads of the game scene. When it starts it sends the
// reports an earlier run left queued.
#pragma once
#include "engine/Component.h"
#include "engine/Task.h"
#include <cstdint>

class GameCtrl : public Component {
public:
    static GameCtrl* Instance;

    // Starts a task that is counted while it runs (a network request); 0 when nothing started.
    uint64_t StartTracked(Task task);
    int TrackedCount() const { return tracked; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Task Tracked(Task inner);
    int tracked = 0;
};

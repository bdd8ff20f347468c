#include "services/GameCtrl.h"
#include "engine/Entity.h"
#include "services/FirebaseUtil.h"

GameCtrl* GameCtrl::Instance = nullptr;

void GameCtrl::Awake() { Instance = this; }

void GameCtrl::Start() { FirebaseUtil::SendQueued(); }

void GameCtrl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

namespace {
// Counts a tracked task down when its frame goes, whether it ended or its host stopped it.
struct TrackedGuard {
    int* count;
    ~TrackedGuard() { --*count; }
};
}

Task GameCtrl::Tracked(Task inner) {
    ++tracked;
    TrackedGuard guard{&tracked};
    co_await inner;
}

uint64_t GameCtrl::StartTracked(Task task) {
    if (!entity().activeInHierarchy()) return 0;
    return StartCoroutine(Tracked(std::move(task)));
}

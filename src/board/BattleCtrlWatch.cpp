// Watching a replay: the game scene plays a recorded game's actions through the board's own
// moves, items, undos and continue, at the pace the watch bar sets, on a sandbox store.
#include "board/BattleCtrl.h"

#include "engine/Engine.h"
#include "os/Log.h"
#include "profile/Setting.h"
#include "store/SandboxPrefs.h"
#include "view/BlockCtrl.h"

std::optional<Replay> BattleCtrl::pendingWatch;
bool BattleCtrl::dailyAfterWatch = false;

void BattleCtrl::WatchNext(Replay toWatch) {
    // The sandbox goes in before the scene is built: its controllers read and write from their
    // first frame on.
    if (!dynamic_cast<SandboxPrefs*>(&Prefs::Store())) Prefs::Install(std::make_unique<SandboxPrefs>(Prefs::Take()));
    pendingWatch = std::move(toWatch);
}

void BattleCtrl::LeaveSandbox() {
    auto* sandbox = dynamic_cast<SandboxPrefs*>(&Prefs::Store());
    if (!sandbox) return;
    std::unique_ptr<PrefsStore> own = sandbox->Release();
    Prefs::Install(std::move(own));
}

void BattleCtrl::WatchThisGame() {
    if (!hasReplay) return;
    if (!isWatching) {
        // The game is over: what a restart does to the profile happens now, on its own store.
        const PrefsBatch batch(Prefs::Store());
        Setting::SetCurLvExp(0);
        ClearGameData();
        EndMoveBatch();
    }
    WatchNext(isWatching ? watched : replay);
    Engine::Current().LoadScene("Battle");
}

void BattleCtrl::LeaveWatch() {
    if (!isWatching) return;
    pendingWatch.reset();
    Engine::Current().LoadScene("Battle");
}

// The daily game is put in play by the next scene, once the sandbox has handed back the
// player's own store.
void BattleCtrl::LeaveWatchForDaily() {
    if (!isWatching) return;
    dailyAfterWatch = true;
    LeaveWatch();
}

void BattleCtrl::StartWatch() {
    isWatching = true;
    watched = std::move(*pendingWatch);
    pendingWatch.reset();
    watchNext = 0;
    GenBoard(watched.seed);
    Log::Info("Watching a replay of " + std::to_string(watched.actions.size()) + " actions");
}

bool BattleCtrl::IsWatchFinished() const {
    if (isGameEnded) return true;
    return watchNext >= watched.actions.size() && curGameState == GameSate::WaittingInput;
}

bool BattleCtrl::PlayWatchedAction() {
    if (!isWatching || watchNext >= watched.actions.size() || isGameEnded) return false;
    const ReplayAction& action = watched.actions[watchNext];
    if (action.kind == ReplayAction::Kind::Continue) {
        if (!isContinueOffered) return false;
    } else if (curGameState != GameSate::WaittingInput || isMouseDown || isItemAnimRunning) {
        return false;
    }
    ++watchNext;
    playingWatched = true;
    ApplyWatchedAction(action);
    playingWatched = false;
    return true;
}

void BattleCtrl::ApplyWatchedAction(const ReplayAction& action) {
    const auto cells = watched.CellsOf(action);
    switch (action.kind) {
    case ReplayAction::Kind::Chain:
        connectedBlocks.clear();
        for (const uint8_t cell : cells) {
            const BlockCoor at = Replay::CellCoor(cell);
            connectedBlocks.push_back(board[at.row()][at.col()]);
        }
        MergeConnectedBlocks();
        return;
    case ReplayAction::Kind::Double:
    case ReplayAction::Kind::Destroy:
        ToggleUsingItem(action.kind == ReplayAction::Kind::Double ? Item::DoubleBlockVal : Item::DestoryBlock);
        UseCurItemForBlock(Replay::CellCoor(cells[0]));
        return;
    case ReplayAction::Kind::Undo: ToggleUsingItem(Item::Undo); return;
    case ReplayAction::Kind::Continue: Continue(); return;
    }
}

// Any bytes as the stored saved game. The Battle scene must start with a full board of powers of
// two; a record that passes the checks comes back exactly; after one move (the bot's longest
// chain) the board is full again; and what a pause then stores is empty or a usable record.
#include "FuzzCheck.h"

#include "board/SavedGameRecord.h"
#include "driver/ChainFinder.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "profile/Setting.h"
#include "support/SceneHarness.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Long enough for the merge, the shift and the refill of one move to settle.
constexpr float MoveSeconds = 3;

int64_t HudScore() {
    const MenuCtrl* menus = MenuCtrl::Instance;
    return menus && menus->menuBattle ? menus->menuBattle->GetScoreVal() : -1;
}

void CheckRestored(SceneHarness& h, const SavedGameRecord::Contents& record) {
    FuzzCheck(h.Data() == record.blocks, "a usable record restores its blocks exactly");
    FuzzCheck(h.Board().DidUseContinue() == record.didUseContinue, "a usable record restores its continue flag");
    if (record.score <= std::numeric_limits<int32_t>::max())
        FuzzCheck(HudScore() == record.score, "a usable record restores its score");
}

// Plays the longest chain; true when a move was made and has settled.
bool PlayOneMove(SceneHarness& h) {
    const auto chain = ChainFinder::Longest(h.Values());
    if (chain.size() < 2) return false;
    h.DragChain(chain);
    return h.StepUntil([&] {
        const GameSate state = h.Board().GetGameState();
        return state == GameSate::WaittingInput || state == GameSate::GameOver;
    }, MoveSeconds);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string stored(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto record = SavedGameRecord::Read(stored, problem);

    SceneHarness::Options options;
    options.beforeLoad = [&] { Setting::SetSavedGameData(stored); };
    SceneHarness h(std::move(options));
    FuzzCheck(IsFullValidBoard(h.Board()), "the game starts with a full board of powers of two");
    if (record) CheckRestored(h, *record);

    const bool moved = PlayOneMove(h);
    const GameSate state = h.Board().GetGameState();
    if (state == GameSate::WaittingInput)
        FuzzCheck(IsFullValidBoard(h.Board()), "a settled board is full of powers of two");

    h.Pause();
    const std::string saved = Setting::GetSavedGameData();
    // A game that has reached its end but not the game-over menu (the death animation, the
    // continue offer) keeps its last board, so a player who leaves there finds it again.
    if (h.Board().IsGameEnded() || (!moved && !record)) {
        FuzzCheck(saved.empty(), "nothing is kept of an ended game or of a board no move has touched");
    } else if (state == GameSate::WaittingInput || state == GameSate::GameOver) {
        FuzzCheck(SavedGameRecord::Read(saved, problem).has_value(), "what the game stores reads back as a record");
    }
    return 0;
}

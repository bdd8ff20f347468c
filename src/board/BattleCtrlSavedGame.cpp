// The unfinished game: rebuilt after every settled move or item and written to the store at
// once, in one batch with everything else the move changed, so any end of the process keeps
// the last settled board (the last one of a game too, until the game-over menu opens); written
// again when the app goes to the background, emptied only by game over and restart, and restored at start only when the stored record passes every check.
#include "board/BattleCtrl.h"

#include "board/GameSeed.h"
#include "daily/Daily.h"
#include "daily/DailyNumber.h"
#include "menus/MenuBattleCtrl.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"

// Coming back changes nothing: the stored record is the settled board, which a kill in the
// background must still find.
void BattleCtrl::OnApplicationPause(bool paused) {
    if (!paused) return;
    auto batch = Prefs::Batch();
    StorePlayTime();
    SaveGameData();
}

void BattleCtrl::BeginMoveBatch() {
    if (!moveBatch) moveBatch.emplace(Prefs::Store());
}

void BattleCtrl::EndMoveBatch() {
    if (coinsInFlight > 0) {
        Setting::IncreaseCoin(coinsInFlight);
        Statistics::AddCoinsEarned(coinsInFlight);
        coinsPrepaid += coinsInFlight;
        coinsInFlight = 0;
    }
    moveBatch.reset();
}

void BattleCtrl::LandCoin() {
    if (coinsPrepaid > 0) {
        --coinsPrepaid;
        return;
    }
    if (coinsInFlight > 0) --coinsInFlight;
    auto batch = Prefs::Batch();
    Setting::IncreaseCoin(1);
    Statistics::AddCoinsEarned(1);
}

void BattleCtrl::KeepSettledBoard() {
    UpdateCurGameData();
    SaveGameData();
    EndMoveBatch();
}

void BattleCtrl::UpdateCurGameData() {
    const MenuBattleCtrl* hud = Hud();
    // Rebuilt in place: the replay's text keeps its room from move to move, and starts with
    // room for a long game.
    constexpr std::size_t ReplayTextReserve = 2048;
    if (!curGameData) curGameData.emplace().replay.reserve(ReplayTextReserve);
    SavedGameRecord::Contents& record = *curGameData;
    record.score = hud ? hud->GetScoreVal() : 0;
    record.itemPrice = hud ? hud->GetItemPrice() : Setting::ItemBasePrice;
    record.didUseContinue = didUseContinue;
    record.blocks = GetBoardData();
    record.seed = gameSeed;
    record.moveNumber = moveNumber;
    record.replayProblem.clear();
    if (hasReplay) ReplayCodec::Encode(replay, record.replay);
    else record.replay.clear();
}

void BattleCtrl::SaveGameData() {
    // A game that has ended is never kept; one in its death animation or continue offer is.
    if (isGameEnded) {
        curGameData.reset();
        ClearGameData();
        return;
    }
    if (!curGameData) {
        SetSavedText("");
        return;
    }
    SavedGameRecord::WriteText(*curGameData, savedGameText);
    SetSavedText(savedGameText);
}

void BattleCtrl::ClearGameData() { SetSavedText(""); }

std::string BattleCtrl::GetSavedText() const {
    return isDaily ? Prefs::GetString(Daily::KeySavedGameData, "") : Setting::GetSavedGameData();
}

void BattleCtrl::SetSavedText(std::string_view text) const {
    if (isDaily) Prefs::SetString(Daily::KeySavedGameData, text);
    else Setting::SetSavedGameData(text);
}

bool BattleCtrl::CanRestoreSavedGameData() {
    restorableGameData.reset();
    const std::string text = GetSavedText();
    if (text.empty()) return false;
    std::string problem;
    restorableGameData = SavedGameRecord::Read(text, problem);
    // The text stays in the store: the next pause replaces it.
    if (!restorableGameData) Log::Warning("Saved game ignored, starting a new board: " + problem);
    // A daily game is the day's board played by the rules, or nothing: a result must be one
    // of that board, reached by moves anyone can replay.
    if (restorableGameData && isDaily) {
        std::string why;
        if (restorableGameData->seed != DailyNumber::Seed(dailyNumber)) why = "it is not that day's board";
        else if (!CheckedReplay(*restorableGameData, why) && why.empty()) why = "it has no replay";
        if (!why.empty()) {
            Log::Warning("Saved daily game ignored, starting Daily #" + std::to_string(dailyNumber) + " afresh: " + why);
            restorableGameData.reset();
        }
    }
    return restorableGameData.has_value();
}

void BattleCtrl::RestoreSavedGameData() {
    if (!restorableGameData) return;
    const SavedGameRecord::Contents record = *restorableGameData;
    restorableGameData.reset();
    curGameData = record;
    didUseContinue = record.didUseContinue;
    if (MenuBattleCtrl* hud = Hud()) {
        hud->SetScoreVal(record.score);
        hud->SetItemPrice(record.itemPrice);
    }
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c) _GenBlock(record.blocks[r][c], BlockCoor(r, c));
    RestoreReplay(record);
}

std::optional<Replay> BattleCtrl::CheckedReplay(const SavedGameRecord::Contents& record, std::string& why) {
    why = record.replayProblem;
    if (why.empty() && record.replay.empty()) return std::nullopt;   // a game with no replay, as it was
    if (why.empty() && !record.seed) why = "the record has no seed";
    std::optional<Replay> decoded;
    if (why.empty()) decoded = ReplayCodec::Decode(record.replay, why);
    if (decoded && decoded->seed != *record.seed) why = "its seed is not the game's";
    std::optional<ReplayGame> end;
    if (why.empty()) end = ReplayCheck::Run(*decoded, why);
    if (end && (end->Board() != record.blocks || end->MoveNumber() != record.moveNumber || end->Score() != record.score ||
                end->DidUseContinue() != record.didUseContinue))
        why = "it does not lead to the saved board";
    if (!why.empty()) return std::nullopt;
    return decoded;
}

void BattleCtrl::RestoreReplay(const SavedGameRecord::Contents& record) {
    hasReplay = false;
    gameSeed = record.seed ? *record.seed : GameSeed::Next();
    moveNumber = record.seed ? record.moveNumber : 0;
    draws = RandomStream::ForMove(gameSeed, moveNumber);
    replay.Clear(gameSeed);
    std::string why;
    std::optional<Replay> checked = CheckedReplay(record, why);
    if (!checked) {
        if (!why.empty()) Log::Warning("Saved game restored without its replay: " + why);
        return;
    }
    replay = std::move(*checked);
    hasReplay = true;
}

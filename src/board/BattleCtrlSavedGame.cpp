// The unfinished game: rebuilt after every settled move or item and written to the store at
// once, in one batch with everything else the move changed, so any end of the process keeps
// the last settled board (the last one of a game too, until the game-over menu opens); written
// again when the app goes to the background, emptied only by game over and restart, and restored at start only when the stored record passes every check.
#include "board/BattleCtrl.h"

#include "menus/MenuBattleCtrl.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"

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
    SavedGameRecord::Contents record;
    record.score = hud ? hud->GetScoreVal() : 0;
    record.itemPrice = hud ? hud->GetItemPrice() : Setting::ItemBasePrice;
    record.didUseContinue = didUseContinue;
    record.blocks = GetBoardData();
    curGameData = record;
}

void BattleCtrl::SaveGameData() {
    // A game that has ended is never kept; one in its death animation or continue offer is.
    if (isGameEnded) {
        curGameData.reset();
        ClearGameData();
        return;
    }
    if (!curGameData) {
        Setting::SetSavedGameData("");
        return;
    }
    SavedGameRecord::WriteText(*curGameData, savedGameText);
    Setting::SetSavedGameData(savedGameText);
}

void BattleCtrl::ClearGameData() { Setting::SetSavedGameData(""); }

bool BattleCtrl::CanRestoreSavedGameData() {
    restorableGameData.reset();
    const std::string text = Setting::GetSavedGameData();
    if (text.empty()) return false;
    std::string problem;
    restorableGameData = SavedGameRecord::Read(text, problem);
    // The text stays in the store: the next pause replaces it.
    if (!restorableGameData) Log::Warning("Saved game ignored, starting a new board: " + problem);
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
}

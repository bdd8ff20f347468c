// The unfinished game: rebuilt in memory after every settled move or item, written to the
// store when the app goes to the background, emptied when it comes back, and restored at
// start only when the stored record passes every check.
#include "board/BattleCtrl.h"

#include "menus/MenuBattleCtrl.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "profile/Setting.h"

void BattleCtrl::OnApplicationPause(bool paused) {
    if (paused) {
        auto batch = Prefs::Batch();
        StorePlayTime();
        SaveGameData();
    }
    else ClearGameData();   // the in-memory record stays for the next pause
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
    // A game in its death animation, continue offer or game-over menu is never kept.
    if (curGameState == GameSate::GameOver) {
        curGameData.reset();
        ClearGameData();
        return;
    }
    if (!curGameData) {
        Setting::SetSavedGameData("");
        return;
    }
    const Json record = SavedGameRecord::Build(curGameData->score, curGameData->itemPrice,
                                               curGameData->didUseContinue, curGameData->blocks);
    Setting::SetSavedGameData(SavedGameRecord::Write(record));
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

// The end of a game: the death animation, the continue offer or the game-over menu, the
// continue's regrouping, the board change animation it shares with the undo, and the restart.
#include "board/BattleCtrl.h"
#include "util/Motion.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/tween/Tween.h"
#include "daily/Daily.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuContinueCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "profile/Statistics.h"
#include "profile/Setting.h"
#include "services/FirebaseUtil.h"
#include "view/BlockCtrl.h"

#include <string>

namespace {

constexpr float DeathAnimLeadIn = 1.0f;
constexpr float DeathPulseScale = 1.2f;
constexpr float DeathPulseDuration = 0.3f;
constexpr float DeathColumnStagger = 0.2f;
constexpr float DeathAnimTail = 0.5f;

} // namespace

Sequence* BattleCtrl::GetSequenceDeathAnim() {
    if (MenuBattleCtrl* hud = Hud()) hud->ToGameOverStatus();
    Sequence* death = tw::NewSequence();
    death->AppendInterval(DeathAnimLeadIn);
    // Column by column from the left, all blocks of a column pulse together (with reduced
    // motion they keep still, and the animation takes just as long).
    const float pulse = Motion::IsReduced() ? 1.0f : DeathPulseScale;
    for (int c = 0; c < ColNum; ++c) {
        for (int r = RowNum - 1; r >= 0; --r) {
            BlockCtrl* block = board[r][c];
            Tween* grow = tw::Scale(block->transform(), pulse, DeathPulseDuration)->OnComplete([block] {
                tw::Scale(block->transform(), 1.0f, DeathPulseDuration);
            });
            death->Insert(c * DeathColumnStagger, grow);
        }
    }
    death->AppendInterval(DeathAnimTail);
    return death;
}

bool BattleCtrl::IsEndCovered() {
    const MenuCtrl* menus = MenuCtrl::Instance;
    if (!menus) return false;
    for (const MenuBaseCtrl* menu : {static_cast<const MenuBaseCtrl*>(menus->menuPause),
                                     static_cast<const MenuBaseCtrl*>(menus->menuTutorial),
                                     static_cast<const MenuBaseCtrl*>(menus->menuShop)})
        if (menu && menu->IsShowing()) return true;
    return false;
}

// The continue offer or the game-over menu, once nothing the player opened covers it: the
// offer's countdown must start where it is seen.
void BattleCtrl::OnDeathAnimDone() {
    isEndWaiting = IsEndCovered();
    if (isEndWaiting) return;
    MenuCtrl* menus = MenuCtrl::Instance;
    if (isWatching) {
        // The watched game continues where its player did, without the offer's video.
        const bool continues = watchNext < watched.actions.size() &&
                               watched.actions[watchNext].kind == ReplayAction::Kind::Continue;
        if (continues && !didUseContinue && CanContinue()) isContinueOffered = true;
        else GameOver();
        return;
    }
    if (didUseContinue || !CanContinue() || !menus || !menus->menuContinue) {
        GameOver();
        return;
    }
    isContinueOffered = true;
    menus->menuContinue->Show();
}

// The game ends here and only here, all at once: the saved game goes, and the game is counted
// (statistics, record, play time, the numbered score report) in the same batch. Until now the
// board stayed saved, so a player who left at the continue offer finds it again.
void BattleCtrl::GameOver() {
    if (isGameEnded) return;
    isGameEnded = true;
    isContinueOffered = false;
    curGameState = GameSate::GameOver;
    const int64_t score = GetScoreVal();
    {
        auto batch = Prefs::Batch();
        curGameData.reset();
        ClearGameData();
        Statistics::RecordGameEnd(score);
        Setting::RaiseRecord(score);
        StorePlayTime();
        if (isDaily) wasDailyResult = Daily::RecordEnd(dailyNumber, score);
        if (!isWatching) FirebaseUtil::QueueScore(score, didUseContinue);   // a watched game is no new score
    }
    if (MenuCtrl* menus = MenuCtrl::Instance; menus && menus->menuGameOver) menus->menuGameOver->Show();
    Log::Info(std::string(isWatching ? "Watched game over" : "Game over") + ": score " + std::to_string(score) +
              ", isPlayWithContinue " + (didUseContinue ? "true" : "false"));
    if (!isWatching) FirebaseUtil::SendQueued();
}

void BattleCtrl::Continue() {
    // Only the offer's board can be continued, and only once.
    if (!isContinueOffered || isGameEnded || didUseContinue) return;
    isContinueOffered = false;
    didUseContinue = true;
    if (MenuBattleCtrl* hud = Hud()) hud->ToPlayStatus();
    replay.Add(ReplayAction::Kind::Continue);
    BeginMoveDraws();
    const DataGrid regrouped = BoardRules::RegroupForContinue(GetBoardData(), draws);
    GetSequenceChangeBoardData(regrouped)->OnComplete([this] {
        curGameState = GameSate::WaittingInput;
        prevBoardDataList.clear();   // no undo reaches back past a continue
        prevMoveNumbers.clear();
        auto batch = Prefs::Batch();
        Statistics::AddContinueUsed();
        KeepSettledBoard();
    });
}

Sequence* BattleCtrl::GetSequenceChangeBoardData(const DataGrid& data) {
    Sequence* change = tw::NewSequence();
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (BlockCtrl* block = board[r][c]) change->Join(tw::Scale(block->transform(), 0.0f, UndoScaleDuration));
    pendingBoardData = data;
    change->AppendCallback([this] {
        for (int r = 0; r < RowNum; ++r)
            for (int c = 0; c < ColNum; ++c)
                if (BlockCtrl* block = board[r][c]) block->SetData(pendingBoardData[r][c]);
    });
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (BlockCtrl* block = board[r][c])
                change->Insert(UndoScaleDuration, tw::Scale(block->transform(), 1.0f, UndoScaleDuration));
    return change;
}

void BattleCtrl::Restart() {
    const PrefsBatch batch(Prefs::Store());
    Setting::SetCurLvExp(0);
    ClearGameData();
    // A new daily game is today's board.
    if (isDaily) Daily::Enter(Daily::Today());
    EndMoveBatch();
    Engine::Current().LoadScene("Battle");
}

bool BattleCtrl::IsDailyPractice() const { return isDaily && (isGameEnded ? !wasDailyResult : Daily::IsPractice(dailyNumber)); }

void BattleCtrl::PlayDaily() {
    if (!isDaily && !isWatching) SwitchGame(true);
}

void BattleCtrl::PlayEveryday() {
    if (isDaily) SwitchGame(false);
}

// The game being left is kept as it stands (an ended one is already gone); the level's
// progress is the player's, not the game's, and goes along.
void BattleCtrl::SwitchGame(bool toDaily) {
    {
        const PrefsBatch batch(Prefs::Store());
        StorePlayTime();
        SaveGameData();
        if (toDaily) Daily::Enter(Daily::NumberToOpen());
        else Daily::Leave();
        EndMoveBatch();
    }
    Engine::Current().LoadScene("Battle");
}

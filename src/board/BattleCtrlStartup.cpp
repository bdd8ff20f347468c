// The start of a game: the preview block, the saved or a new board (a saved board with no move
// goes on to its end), the layout of the level bar and the preview block, the play count, a
// video preload and the first-play tutorial.
#include "board/BattleCtrl.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "board/GameSeed.h"
#include "daily/Daily.h"
#include "daily/DailyNumber.h"
#include "daily/DailyShare.h"
#include "engine/ui/Graphic.h"
#include "os/Log.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "view/BlockCtrl.h"
#include "view/PoolCtrl.h"

#include <algorithm>

namespace {

// The layout's constants, in UI units unless said otherwise.
constexpr float BarBelowBoardWorld = 0.9f;   // world units
constexpr float BoardFrameWorld = 13.79f;    // world units
constexpr float BarGap = 100.0f;
constexpr float PreviewTopMargin = -58.0f;
constexpr float PreviewDrop = 25.0f;
constexpr std::size_t UndoHistoryReserve = 128;
constexpr std::size_t ReplayReserve = 512;

} // namespace

void BattleCtrl::Start() {
    // Room for the undo snapshots of a long game up front, rather than regrown during play.
    prevBoardDataList.reserve(UndoHistoryReserve);
    prevMoveNumbers.reserve(UndoHistoryReserve);
    replay.actions.reserve(ReplayReserve);
    replay.cells.reserve(3 * ReplayReserve);
    GenPreviewBlock();
    ChooseGame();
    if (pendingWatch) {
        StartWatch();
    } else if (CanRestoreSavedGameData()) {
        RestoreSavedGameData();
        // A game left at its end (the death animation or the continue offer) ends again, as
        // it would have: the offer comes back unless the continue was used.
        if (IsGameOver()) {
            curGameState = GameSate::GameOver;
            tw::DelayedCall(BlockCtrl::AppearAnimZoomOutDuration, [this] {
                GetSequenceDeathAnim()->OnComplete([this] { OnDeathAnimDone(); });
            }, &entity());
        }
    } else {
        GenBoard();
    }
    AdjustLayoutByScreenSize();
    if (MenuBattleCtrl* hud = Hud(); hud && hud->dailyTxt)
        hud->dailyTxt->text = isDaily ? DailyShare::Caption(dailyNumber, IsDailyPractice()) : "";
    Setting::IncreasePlayCount();
    if (AdCtrl* ads = AdCtrl::Instance; ads && !ads->IsRewardedVideoAvaiable()) ads->LoadRewarded();
    if (Setting::GetPlayCount() == 1 && !isWatching) {
        if (MenuCtrl* menus = MenuCtrl::Instance; menus && menus->menuTutorial) menus->menuTutorial->Show();
    }
}

void BattleCtrl::GenPreviewBlock() {
    Entity* entity = PoolCtrl::Instance->GetObject(EntityType::Block);
    entity->transform().SetLocalPosition({0, PreviewBlockPosY, 0});
    entity->transform().SetLocalScale({PreviewBlockScale, PreviewBlockScale, 0});
    entity->SetActive(false);
    previewBlock = entity->GetComponent<BlockCtrl>();
    previewBlock->Reset();
}

void BattleCtrl::ChooseGame() {
    if (dailyAfterWatch && !pendingWatch) {
        dailyAfterWatch = false;
        Daily::Enter(Daily::NumberToOpen());
    }
    isDaily = !pendingWatch && Daily::IsPlaying();
    if (!isDaily) return;
    dailyNumber = Daily::PlayingNumber();
    // A number that cannot be played (a damaged store, a clock turned back before the puzzle's
    // first day) opens today's instead, or the everyday game when there is none yet.
    const int today = Daily::Today();
    if (dailyNumber >= 1 && (dailyNumber <= today || !GetSavedText().empty())) return;
    if (today < 1) {
        Log::Warning("Daily #" + std::to_string(dailyNumber) + " cannot be played before its day; the everyday game goes on");
        Daily::Leave();
        isDaily = false;
        return;
    }
    Log::Warning("Daily #" + std::to_string(dailyNumber) + " is not out yet; Daily #" + std::to_string(today) + " is played");
    Daily::Enter(today);
    dailyNumber = today;
}

void BattleCtrl::GenBoard() { GenBoard(isDaily ? DailyNumber::Seed(dailyNumber) : GameSeed::Next()); }

// A new game: its own seed, move 0's draws, an empty replay.
void BattleCtrl::GenBoard(uint64_t seed) {
    gameSeed = seed;
    moveNumber = 0;
    draws = RandomStream::ForMove(gameSeed, moveNumber);
    replay.Clear(gameSeed);
    hasReplay = true;
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c) GenBlock(r, c);
}

void BattleCtrl::OnScreenResize(int, int) {
    if (!previewBlock) return;
    // A chain held between taps or keys was drawn for the old layout: it is let go.
    if (isChainHeld) CancelChain();
    AdjustLayoutByScreenSize();
    if (IsCursorShown()) ShowCursor();
}

// Single precision, each product and quotient left to right as the layout was tuned.
void BattleCtrl::AdjustLayoutByScreenSize() {
    const Camera* camera = Camera::main();
    if (!canvas || !camera) return;
    const float H = canvas->Height();
    // The world height the canvas spans: the camera's whole view when the canvas fills the
    // screen, less on a screen taller than the portrait column.
    const float screenHeight = static_cast<float>(Screen::height());
    const float canvasShare = screenHeight > 0 ? std::min(1.0f, canvas->PixelHeight() / screenHeight) : 1.0f;
    const float V = 2 * camera->orthographicSize * canvasShare;

    const MenuBattleCtrl* hud = Hud();
    RectTransform* bar = hud && hud->lvBarCtrl ? hud->lvBarCtrl->GetComponent<RectTransform>() : nullptr;
    const float barY = H * BarBelowBoardWorld / V + (H * BoardFrameWorld / V) * 0.5f + BarGap;
    if (bar) bar->SetAnchoredPosition({bar->anchoredPosition().x, barY});

    const float u = V * barY / H;
    const float t = V * 0.5f + V * PreviewTopMargin / H;
    Vector3 preview = previewBlock->transform().position();
    preview.y = u + (t - u) * 0.5f - V * PreviewDrop / H;
    previewBlock->transform().SetPosition(preview);
}

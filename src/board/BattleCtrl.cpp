#include "board/BattleCtrl.h"

#include "engine/Entity.h"
#include "engine/Input.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "menus/MenuTutorialCtrl.h"
#include "engine/Time.h"
#include "profile/Statistics.h"
#include "services/BackKey.h"
#include "view/BlockCtrl.h"
#include "view/PoolCtrl.h"

#include <cassert>

BattleCtrl* BattleCtrl::Instance = nullptr;

void BattleCtrl::Awake() {
    Instance = this;
    connectedBlocks.reserve(RowNum * ColNum + 1);
    connectedLines.reserve(RowNum * ColNum);
}

MenuBattleCtrl* BattleCtrl::Hud() { return MenuCtrl::Instance ? MenuCtrl::Instance->menuBattle : nullptr; }

void BattleCtrl::OnDestroy() {
    // A move cut off by the end of the app keeps none of its writes: the store keeps the
    // board before it together with the coins of that board.
    if (moveBatch) moveBatch->Abandon();
    moveBatch.reset();
    // The watch is over unless the next scene watches again: the profile's own store comes back.
    if (isWatching && !pendingWatch) LeaveSandbox();
    if (Instance == this) Instance = nullptr;
}

// ---- frame step ------------------------------------------------------------------------

void BattleCtrl::Update() {
    CountPlayTime();
    if (isEndWaiting && !IsEndCovered()) OnDeathAnimDone();
    if (isWatching && !isGameEnded) {
        // The player only watches: no touch reaches the board, and the back key leaves (or
        // closes the menu the player opened over the watch).
        if (!BackKey::IsDown()) return;
        BackKey::Use();
        const MenuCtrl* menus = MenuCtrl::Instance;
        if (menus && !menus->IsNoMenuShowing()) HandleBackKey();
        else LeaveWatch();
        return;
    }
    if (BackKey::IsDown() && HandleBackKey()) {
        BackKey::Use();
        return;
    }
    if (curGameState == GameSate::WaittingInput) {
        ProcessInput();
        return;
    }
    if (curGameState == GameSate::UsingItem) {
        ProcessItemTap();
        if (Input::GetMouseButtonDown(0)) HideCursor();
        else ProcessNavKey();
    }
}

bool BattleCtrl::CanOpenOverlay() const {
    if (curGameState == GameSate::WaittingInput) return !isMouseDown;
    return curGameState == GameSate::UsingItem && !isItemAnimRunning;
}

// Play time is time in a running game: not behind the pause menu, not once it is over.
void BattleCtrl::CountPlayTime() {
    if (curGameState == GameSate::GameOver) return;
    if (MenuCtrl* menus = MenuCtrl::Instance; menus && menus->menuPause && menus->menuPause->IsShowing()) return;
    unstoredPlaySeconds += Time::deltaTime();
}

// Whole seconds go to the store (in the caller's batch); the fraction waits for the next time.
void BattleCtrl::StorePlayTime() {
    const int whole = static_cast<int>(unstoredPlaySeconds);
    if (whole <= 0) return;
    Statistics::AddPlaySeconds(whole);
    unstoredPlaySeconds -= static_cast<float>(whole);
}

// True when the back key used up this frame step. It closes the topmost overlay, whichever
// it is; only with none up does it reach the HUD: it calls back a selected item or opens the
// pause menu.
bool BattleCtrl::HandleBackKey() {
    MenuCtrl* menus = MenuCtrl::Instance;
    // A chain being built is let go first; only then is back the back key.
    if (curGameState == GameSate::WaittingInput && IsChainBeingBuilt()) {
        CancelChain();
        return true;
    }
    if (!menus) return false;
    if (MenuBaseCtrl* top = menus->TopOverlay()) {
        top->OnBack();
        return true;
    }
    if (curGameState == GameSate::GameOver) return false;
    if (curGameState == GameSate::UsingItem) {
        // A running destroy or undo cannot be called back.
        if (!isItemAnimRunning) ToggleUsingItem(usingItem);
        return true;
    }
    // The pause menu opens over a board at rest only: a move under way may end the game, and
    // that end must not happen beneath it.
    if (menus->menuPause && CanOpenOverlay()) {
        menus->menuPause->Show();
        return true;
    }
    return false;
}

// ---- grid and blocks ------------------------------------------------------------------

void BattleCtrl::BeginMoveDraws() {
    ++moveNumber;
    draws = RandomStream::ForMove(gameSeed, moveNumber);
}

void BattleCtrl::GenBlock(int row, int col) {
    // Number first, coin second: the draw order a seed replays.
    const int number = BoardRules::GenBlockVal(draws);
    const bool hasCoin = BoardRules::CanAddCoin(draws);
    _GenBlock(BlockData(number, hasCoin), BlockCoor(row, col));
}

void BattleCtrl::_GenBlock(BlockData data, BlockCoor coor) {
    assert(coor.IsValid() && coor.row() < RowNum && coor.col() < ColNum);
    Entity* entity = PoolCtrl::Instance->GetObject(EntityType::Block);
    entity->transform().SetParent(&BoardContainer->transform(), true);
    entity->transform().SetLocalPosition(GetBlockPos(coor.row(), coor.col()));
    entity->transform().SetLocalScale({BlockScale, BlockScale, 0});
    BlockCtrl* block = entity->GetComponent<BlockCtrl>();
    block->Reset();
    block->SetNumber(data.Number());
    block->PlayAppearAnim();
    if (data.HasCoin()) block->AddCoin();
    board[coor.row()][coor.col()] = block;
}

void BattleCtrl::ReleaseBlock(BlockCtrl* block) { PoolCtrl::Instance->ReleaseObject(&block->entity()); }

BlockCoor BattleCtrl::GetCoorByBlock(const BlockCtrl* block) const {
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (block && board[r][c] == block) return {r, c};
    return {};
}

ValueGrid BattleCtrl::GetValueGrid() const {
    ValueGrid grid{};
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c) grid[r][c] = board[r][c] ? board[r][c]->curNumber() : 0;
    return grid;
}

DataGrid BattleCtrl::GetBoardData() const {
    DataGrid grid{};
    for (int r = 0; r < RowNum; ++r)
        for (int c = 0; c < ColNum; ++c)
            if (const BlockCtrl* block = board[r][c]) grid[r][c] = BlockData(block->curNumber(), block->HasCoin());
    return grid;
}

int64_t BattleCtrl::GetScoreVal() const {
    const MenuBattleCtrl* hud = Hud();
    return hud ? hud->GetScoreVal() : 0;
}

Vector3 BattleCtrl::GetCellWorldPos(int row, int col) const {
    const Vector3 origin = BoardContainer ? BoardContainer->transform().position() : Vector3{};
    return origin + GetBlockPos(row, col);
}

bool BattleCtrl::IsGameOver() const { return BoardRules::IsGameOver(GetValueGrid()); }

bool BattleCtrl::IsBlockCanBeMerged(BlockCoor coor) const { return BoardRules::IsBlockCanBeMerged(GetValueGrid(), coor); }

bool BattleCtrl::CanContinue() const { return BoardRules::CanContinue(GetValueGrid()); }

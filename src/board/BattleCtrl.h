// The board controller: the 5 x 5 grid of blocks, chain input and the turn states, merge,
// shift and refill, game over and the continue, the items with their undo history, the saved
// game and the start of a game. Value rules live in BoardRules; this class applies them to the
// block views and drives the tweens, the HUD and the menus.
//
// The implementation is spread by concern: BattleCtrl.cpp (grid, blocks, frame step),
// BattleCtrlInput.cpp, BattleCtrlHeldChain.cpp (taps, keyboard and gamepad), BattleCtrlMerge.cpp, BattleCtrlGameOver.cpp, BattleCtrlItems.cpp,
// BattleCtrlSavedGame.cpp, BattleCtrlStartup.cpp.
#pragma once
#include "board/BlockCoor.h"
#include "board/BlockData.h"
#include "board/BoardConst.h"
#include "board/BoardRules.h"
#include "board/GameSate.h"
#include "board/Item.h"
#include "board/SavedGameRecord.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "os/RandomStream.h"
#include "replay/Replay.h"
#include "store/PrefsStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BlockCtrl;
class Canvas;
class CursorRingCtrl;
class Entity;
class MenuBattleCtrl;
class Sequence;

class BattleCtrl : public Component {
public:
    static constexpr int ColNum = BoardConst::ColNum;
    static constexpr int RowNum = BoardConst::RowNum;
    static constexpr float BoardWidth = BoardConst::BoardWidth;
    static constexpr float BlockWidth = BoardConst::BlockWidth;
    static constexpr float BlockScale = BoardConst::BlockScale;
    static constexpr float PreviewBlockPosY = BoardConst::PreviewBlockPosY;
    static constexpr float PreviewBlockScale = BoardConst::PreviewBlockScale;
    static constexpr float ShiftDuration = BoardConst::ShiftDuration;
    static constexpr float MergeDuration = BoardConst::MergeDuration;
    static constexpr float UndoScaleDuration = BoardConst::UndoScaleDuration;
    static constexpr float BlockScaleRate = BoardConst::BlockScaleRate;
    static constexpr float BlockScaleDuration = BoardConst::BlockScaleDuration;
    // A loop closed on its first block merges this long after the closure.
    static constexpr float LoopClosureDelay = 0.1f;

    static BattleCtrl* Instance;

    // Scene references.
    Canvas* canvas = nullptr;            // the HUD canvas; its height feeds the layout
    Entity* BoardContainer = nullptr;    // parent of every board block and link line

    // Called by the menus.
    // Selects or deselects an item (the HUD's item buttons and the back key).
    void ToggleUsingItem(Item item);
    // The continue offer was earned: regroups the board and resumes play.
    void Continue();
    // Ends the game: the game-over menu opens and the score is reported.
    void GameOver();
    // A new game: clears the saved game and the level's experience, reloads the scene.
    void Restart();

    // The board is at rest (waiting for a press, or in item mode with no item animating):
    // the HUD's pause and shop may open over it.
    bool CanOpenOverlay() const;
    // The game has ended but its continue offer or game-over menu waits for the pause menu
    // or the shop to close.
    bool IsEndWaiting() const { return isEndWaiting; }

    // Read-only view of the board, for the HUD, the bot and tests.
    GameSate GetGameState() const { return curGameState; }
    Item GetUsingItem() const { return usingItem; }
    bool IsMouseDown() const { return isMouseDown; }
    // A chain kept between presses: built by taps, or by the keyboard or a gamepad.
    bool IsChainHeld() const { return isChainHeld; }
    // The keyboard and gamepad cursor's cell, and whether its ring shows.
    BlockCoor GetCursor() const { return cursor; }
    bool IsCursorShown() const;
    bool DidUseContinue() const { return didUseContinue; }
    // True while a destroy or undo is being animated: taps, item buttons and the back key wait.
    bool IsItemAnimRunning() const { return isItemAnimRunning; }
    // GameOver() has run: the game-over menu is up and the game has ended for good.
    bool IsGameEnded() const { return isGameEnded; }
    // Merges of two or more blocks made in this game scene.
    int GetMoveCount() const { return moveCount; }
    // The game's own seed and the number of its current move: every draw of the board comes
    // from the stream of these two, so an undo followed by the same move draws the same blocks
    // and a resumed game draws what it would have drawn.
    uint64_t GetGameSeed() const { return gameSeed; }
    uint32_t GetMoveNumber() const { return moveNumber; }
    // The game as a replay so far, or nullptr for a game restored from a record without one.
    const Replay* GetReplay() const { return hasReplay ? &replay : nullptr; }

    // The daily puzzle: whether this game is one, its number, and whether it ending now would
    // be practice (the number's result is in, or its day is over).
    bool IsDaily() const { return isDaily; }
    int GetDailyNumber() const { return dailyNumber; }
    bool IsDailyPractice() const;
    // The ended daily game was its number's result.
    bool WasDailyResult() const { return wasDailyResult; }
    // From the everyday game to the daily puzzle (today's, or the kept one while it still
    // counts) and back; the game left behind stays saved as it is.
    void PlayDaily();
    void PlayEveryday();

    // Watching a replay: the next game scene plays `watched` instead of a game of its own, on a
    // sandbox store (nothing of it reaches the profile) and with the player's input off.
    static void WatchNext(Replay watched);
    // The game-over menu's Watch: this game again, left the way a restart leaves it.
    void WatchThisGame();
    // Back to a game of the player's own (the back key or the watch bar's exit).
    void LeaveWatch();
    // The same, into today's daily puzzle.
    void LeaveWatchForDaily();
    bool IsWatching() const { return isWatching; }
    // Plays the watched replay's next action when the board is ready for it; false when it is
    // not, or when every action has been played.
    bool PlayWatchedAction();
    std::size_t WatchedActionsPlayed() const { return watchNext; }
    std::size_t WatchedActionCount() const { return watched.actions.size(); }
    // Every action is played and the board is at rest, or the game has ended.
    bool IsWatchFinished() const;
    BlockCtrl* GetBlock(int row, int col) const { return board[row][col]; }
    BlockCtrl* GetPreviewBlock() const { return previewBlock; }
    const std::vector<BlockCtrl*>& GetConnectedBlocks() const { return connectedBlocks; }
    const std::vector<Entity*>& GetConnectedLines() const { return connectedLines; }
    const std::vector<DataGrid>& GetPrevBoardDataList() const { return prevBoardDataList; }
    // The latest saved-game record, or nullptr when there is none yet. Kept as values and
    // written as JSON text only when the app is paused, so a move builds no JSON tree.
    const SavedGameRecord::Contents* GetCurGameData() const { return curGameData ? &*curGameData : nullptr; }
    // Numbers by cell ([row][col], 0 = empty) and numbers with coins.
    ValueGrid GetValueGrid() const;
    DataGrid GetBoardData() const;
    // The HUD's score (0 when there is no HUD).
    int64_t GetScoreVal() const;
    // Where the centre of a cell is in the world: what a finger must touch to reach it.
    Vector3 GetCellWorldPos(int row, int col) const;

    // Cell geometry in the board container's local space, and the value rules.
    static float GetBlockX(int col) { return BoardRules::GetBlockX(col); }
    static float GetBlockY(int row) { return BoardRules::GetBlockY(row); }
    static Vector3 GetBlockPos(int row, int col) { return BoardRules::GetBlockPos(row, col); }
    static bool IsNeighbourBlocks(BlockCoor coor1, BlockCoor coor2) {
        return BoardRules::IsNeighbourBlocks(coor1, coor2);
    }
    static int CalMergedNumber(int num, int cnt) { return BoardRules::CalMergedNumber(num, cnt); }
    static int GenBlockVal() { return BoardRules::GenBlockVal(); }
    static bool CanAddCoin() { return BoardRules::CanAddCoin(); }
    // The cell that holds this very block, (-1, -1) when none does.
    BlockCoor GetCoorByBlock(const BlockCtrl* block) const;
    // The cell under the pointer; -1 in a component that hits no cell.
    BlockCoor GetBlockCoorAtTouchPos() const;
    // The cell at a world point, the same way.
    BlockCoor GetBlockCoorAtWorldPos(Vector3 world) const;
    bool IsGameOver() const;
    bool IsBlockCanBeMerged(BlockCoor coor) const;
    bool CanContinue() const;

    // Coins of a merge fly to the counter after the move. The settled board is stored with the
    // coins still flying already credited, so a landing only shows them: a kill never loses a
    // collected coin nor gives it twice. NoteCoinInFlight at the launch, LandCoin at the end.
    void NoteCoinInFlight() { ++coinsInFlight; }
    void LandCoin();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // The start-up layout runs again for the new shape.
    void OnScreenResize(int width, int height) override;

private:
    using BlockGrid = std::array<std::array<BlockCtrl*, ColNum>, RowNum>;

    // The HUD of the scene, or nullptr in a scene without menus.
    static MenuBattleCtrl* Hud();

    // Grid and blocks.
    // The next move's draws: its number goes up and the stream starts afresh.
    void BeginMoveDraws();
    void GenBlock(int row, int col);
    void _GenBlock(BlockData data, BlockCoor coor);
    void ReleaseBlock(BlockCtrl* block);

    // Chain input.
    void ProcessInput();
    void BeginPress();
    void EndPress();
    // The chain's step for the block in one cell, under the finger or the cursor; false when
    // the chain cannot grow past it on this stroke.
    bool VisitCell(BlockCoor coor);
    // Drops the chain being built, its lines and preview; the board is unchanged.
    void CancelChain();
    bool IsChainBeingBuilt() const { return isChainHeld || (isMouseDown && !connectedBlocks.empty()); }
    // Keyboard and gamepad: the cursor, the chain at the cursor, items and pause by key.
    void ProcessNavKey();
    void MoveCursor(int dRow, int dCol);
    void ConfirmAtCursor();
    void PressHudControl(const char* name);
    void ShowCursor();
    void HideCursor();
    void ProcessItemTap();
    bool HandleBackKey();
    void AddBlockToCurConnectedList(BlockCoor coor);
    void RemoveBlockFromCurConnectedList(BlockCoor coor);
    void DrawLineBetweenBlocks(BlockCoor coor1, BlockCoor coor2);
    void RemoveLineBetweenBlocks(BlockCoor coor1, BlockCoor coor2);
    void ReleaseAllLines();
    // Marks every chain block and, apart, the last one, which takes the merge; or clears them.
    void MarkChain(bool marked);
    void UpdatePreviewBlock();
    void HidePreviewBlock();
    void PlayConnectSound() const;
    void ProcessMouseUp();
    void EndProcessingInput();
    void UseCurItemForBlock(BlockCoor coor);

    // Merge, shift and refill.
    void MergeConnectedBlocks();
    void _MergeConnectedBlocks();
    void RecordChain();
    void OnMergeSlidesDone(BlockCtrl* target);
    void PlayMergeSound() const;
    void ShiftBoard();
    void FillToEmpty();

    // Game over and continue.
    Sequence* GetSequenceDeathAnim();
    void OnDeathAnimDone();
    // An overlay the player opened is up: the end of the game waits until it is closed.
    static bool IsEndCovered();
    Sequence* GetSequenceChangeBoardData(const DataGrid& data);

    // Items and undo.
    void SetStateUsingItem(Item item);
    void SetStateNotUsingItem();
    void UseItemUndo();
    void UseItemDestoryBlock(BlockCoor coor);
    void UseItemDoubleBlockVal(BlockCoor coor);
    void SavePrevBoardData();
    void ChargeItem();

    // Saved game. Every store write of one move or item (coins, charge, score, level, the
    // settled record) is one batch, from the move's start to KeepSettledBoard.
    void BeginMoveBatch();
    void EndMoveBatch();
    void KeepSettledBoard();
    void UpdateCurGameData();
    void SaveGameData();
    void ClearGameData();
    bool CanRestoreSavedGameData();
    void RestoreSavedGameData();
    // The restored record's seed, move number and replay, when it has them and they agree
    // with its board.
    void RestoreReplay(const SavedGameRecord::Contents& record);
    // The record's replay when it has one that leads to its board; else nothing, with the
    // reason in `why` (empty for a record that never had a replay).
    static std::optional<Replay> CheckedReplay(const SavedGameRecord::Contents& record, std::string& why);

    // Watching.
    void StartWatch();
    static void LeaveSandbox();
    void ApplyWatchedAction(const ReplayAction& action);

    // The unfinished game's text, in the everyday or the daily game's own key.
    std::string GetSavedText() const;
    void SetSavedText(std::string_view text) const;
    // Leaves this game for the other one: the everyday game or the daily puzzle.
    void SwitchGame(bool toDaily);

    // Start-up.
    // Whether this scene plays the daily puzzle, and which number.
    void ChooseGame();
    void GenPreviewBlock();
    void GenBoard();
    void GenBoard(uint64_t seed);
    void AdjustLayoutByScreenSize();

    BlockGrid board{};
    std::vector<BlockCtrl*> connectedBlocks;
    std::vector<Entity*> connectedLines;
    BlockCtrl* previewBlock = nullptr;
    std::vector<DataGrid> prevBoardDataList;
    std::vector<uint32_t> prevMoveNumbers;   // the move number beside each undo snapshot
    uint64_t gameSeed = 0;
    uint32_t moveNumber = 0;
    RandomStream draws;
    Replay replay;
    bool hasReplay = false;
    static std::optional<Replay> pendingWatch;
    static bool dailyAfterWatch;   // the scene after the watch opens the daily puzzle
    bool isWatching = false;
    bool playingWatched = false;   // inside PlayWatchedAction: the board's own calls are let through
    Replay watched;
    std::size_t watchNext = 0;
    GameSate curGameState = GameSate::WaittingInput;
    bool isMouseDown = false;
    BlockCtrl* lastBlockCtrl = nullptr;
    bool isChainHeld = false;
    // The press under way: it took up the held chain, it began on the chain's last block, and
    // how many blocks it has looked at (one: a tap).
    bool pressResumedChain = false;
    bool pressOnLastBlock = false;
    int pressBlocksSeen = 0;
    BlockCoor cursor{RowNum / 2, ColNum / 2};
    CursorRingCtrl* cursorRing = nullptr;
    Vector3 lastPointerWorld{};   // where the pointer was at the last sample of this press
    Item usingItem = Item::Null;
    std::optional<SavedGameRecord::Contents> curGameData;
    std::string savedGameText;   // the record as written last; reused by the next move's save
    bool didUseContinue = false;
    bool isDaily = false;
    int dailyNumber = 0;
    bool wasDailyResult = false;

    // The record that CanRestoreSavedGameData checked, handed to RestoreSavedGameData.
    std::optional<SavedGameRecord::Contents> restorableGameData;
    // What the running shift and board change will apply when their slides end.
    ShiftPlan pendingShift;
    DataGrid pendingBoardData{};
    bool isItemAnimRunning = false;
    bool isContinueOffered = false;   // the death animation is over and the offer is up
    bool isGameEnded = false;
    bool isEndWaiting = false;        // the death animation is over, its menu waits to be seen
    int moveCount = 0;
    std::optional<PrefsBatch> moveBatch;
    int coinsInFlight = 0;   // launched, not landed, not credited yet
    int coinsPrepaid = 0;    // still flying, credited with the settled board

    // Statistics: the merge waiting for the board to settle, and play time not yet stored.
    void CountPlayTime();
    void StorePlayTime();
    int settlingChain = 0;
    int settlingNumber = 0;
    float unstoredPlaySeconds = 0;
};

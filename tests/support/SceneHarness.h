// Boots the real "Battle" scene headless for scene tests: a fresh engine, a preference store
// (MemoryPrefs unless one is handed in), a fixed seed, a fixed clock, silent audio and fixed
// 1/60 s frames. Helpers set the board, touch cells through the real pointer input, step time,
// read the board and the HUD, and click UI elements by name.
//
//   SceneHarness h;
//   h.SetBoard({{...}});
//   h.Chain({{0, 0}, {0, 1}, {0, 2}});   // press, drag, release: one frame each
//   h.StepSeconds(1);
//   EXPECT_EQ(h.Board().GetValueGrid()[0][2], 8);
#pragma once
#include "board/BattleCtrl.h"
#include "board/BoardRules.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "os/AudioDevice.h"
#include "os/Log.h"
#include "store/PrefsStore.h"
#include "view/BlockCtrl.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Entity;

// Coins fly at half speed while one lives: long enough to be in the air when the move that
// collected them settles.
class SlowCoins {
public:
    SlowCoins() { BlockCtrl::collectCoinSpeed = BlockCtrl::CollectCoinAnimSpeed / 2; }
    ~SlowCoins() { Restore(); }
    void Restore() { BlockCtrl::collectCoinSpeed = BlockCtrl::CollectCoinAnimSpeed; }
    SlowCoins(const SlowCoins&) = delete;
    SlowCoins& operator=(const SlowCoins&) = delete;
};

class SceneHarness {
public:
    static constexpr float FrameSeconds = 1.0f / 60;
    // 2026-01-01T00:00:00Z.
    static int64_t DefaultClockTicks();

    struct Options {
        uint64_t seed = 1;
        int64_t clockTicks = DefaultClockTicks();
        int screenWidth = 540, screenHeight = 960;
        // The store the scene reads; a fresh MemoryPrefs when empty. Installed as the global
        // store before the scene loads; a store already installed is kept when `keepStore`.
        std::unique_ptr<PrefsStore> prefs;
        bool keepStore = false;
        // Games started before this one; 0 makes this the first play, which opens the tutorial.
        int playCountBefore = 1;
        // Runs on the store before the scene loads (a saved game to restore, coins, ...).
        std::function<void()> beforeLoad;
        // Frames stepped after loading; 1 runs every Start (the board's start-up included).
        int startFrames = 1;
    };

    SceneHarness();
    explicit SceneHarness(Options options);
    ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    Engine& GetEngine() { return *engine; }
    BattleCtrl& Board() const;
    SilentAudio& Audio() { return audio; }
    MemoryLogSink& Logs() { return logs.sink; }

    // Time.
    void Step(int frames = 1);
    void StepSeconds(float seconds);   // whole frames covering that much game time
    // Steps until `done` holds, at most `maxSeconds`; false when it never did.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);

    // The board. Values are written onto the blocks on the board; it must be full and settled.
    void SetBoard(const ValueGrid& numbers);
    void SetBoard(const DataGrid& data);
    void SetCell(int row, int col, int number, bool hasCoin = false);
    ValueGrid Values() const { return Board().GetValueGrid(); }
    DataGrid Data() const { return Board().GetBoardData(); }
    // Rows listed from the top (row 4) down, as a board reads on screen.
    static ValueGrid FromTop(const std::array<std::array<int, 5>, 5>& rowsTopDown);

    // Pointer input on board cells, one frame per command.
    Vector2 CellScreenPoint(int row, int col) const;
    void Press(int row, int col);
    void DragTo(int row, int col);
    void Release();
    // Press on the first cell, drag through the others, release.
    void Chain(std::initializer_list<std::pair<int, int>> cells);
    // Press, drag along `chain` (cells in order), release: one frame each.
    void DragChain(const std::vector<BlockCoor>& chain);
    // Longest chains until the game-over menu is up (the continue offer left to run out, the
    // level-up dialogs closed); true when the game ended within 400 looks.
    bool PlayToGameOver();
    void Tap(int row, int col);
    // Pointer input at screen points (pixels, origin bottom-left).
    void PressAt(Vector2 screen);
    void MoveTo(Vector2 screen);
    void ReleaseAt(Vector2 screen);
    void Back();
    // A navigation key (keyboard or gamepad), one frame.
    void Key(NavKey key);

    // The app sent to the background and back.
    void Pause();
    void Resume();

    // Entities and UI.
    Entity* Find(const std::string& name) const;
    bool IsActive(const std::string& name) const;   // exists and is active in the hierarchy
    std::string TextOf(const std::string& name) const;   // the Text on that entity or below it
    // Taps the centre of the active UI element of that name (press, then release: two frames)
    // and, for the game's zoom buttons, steps on until the button has acted (about 0.3 s).
    // False, and nothing tapped, when there is no such active element or something covers it.
    bool Click(const std::string& name);
    // The element is active and the topmost thing under its centre.
    bool IsClickable(const std::string& name) const;
    Vector2 UiCentre(const std::string& name) const;

private:
    std::unique_ptr<Engine> engine;
    SilentAudio audio;
    ScopedLogCapture logs;
    Vector2 pointer{};
};

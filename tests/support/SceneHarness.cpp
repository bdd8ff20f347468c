/*
 * Runs the battle scene inside a test without real time or a real player: it sets up the store,
 * random seed, clock, audio and screen size, loads the scene, then moves it on only when a test
 * steps frames. Pointer and key helpers queue an input event and run one frame, so gestures are
 * built from single-frame steps. Board helpers overwrite the data of blocks already in place, and
 * turn cells into screen points through the main camera. UI helpers look entities up by name and
 * press them with the same pointer path as the board.
 */
#include "support/SceneHarness.h"

#include "driver/ChainFinder.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "os/Clock.h"
#include "store/MemoryPrefs.h"
#include "os/Random.h"
#include "profile/Setting.h"
#include "scenes/BattleScene.h"
#include "util/ZoomButtonCtrl.h"
#include "view/BlockCtrl.h"

#include <cassert>
#include <cmath>

int64_t SceneHarness::DefaultClockTicks() { return Clock::TicksFromUtc(2026, 1, 1, 0, 0, 0); }

SceneHarness::SceneHarness() : SceneHarness(Options{}) {}

// The order matters: whatever the scene may read while loading (store, seed, clock, audio device,
// screen size) is in place before LoadSceneNow, and beforeLoad runs after the store is installed
// so that it can write to it.
SceneHarness::SceneHarness(Options options) {
    // With keepStore the store already installed stays in use and options.prefs is ignored.
    if (!options.keepStore)
        Prefs::Install(options.prefs ? std::move(options.prefs) : std::make_unique<MemoryPrefs>());
    // The count is only ever raised: a kept store holding 7 stays at 7 when 3 is asked for.
    if (options.playCountBefore > 0 && Setting::GetPlayCount() < options.playCountBefore)
        Setting::SetPlayCount(options.playCountBefore);
    if (options.beforeLoad) options.beforeLoad();

    Random::Seed(options.seed);
    Clock::Fix(options.clockTicks);
    AudioDevice::Install(&audio);

    engine = std::make_unique<Engine>();
    Screen::SetSize(options.screenWidth, options.screenHeight);
    RegisterScenes(*engine);
    engine->LoadSceneNow(BattleSceneName);
    Step(options.startFrames);
}

SceneHarness::~SceneHarness() {
    // The engine goes first, while the audio device and the fixed clock are still there for
    // anything its teardown runs. The device is a member of this object, so it must be uninstalled
    // before it dies. The store stays installed, which is what lets a later harness use keepStore.
    engine.reset();
    AudioDevice::Install(nullptr);
    Clock::Unfix();
}

BattleCtrl& SceneHarness::Board() const {
    assert(BattleCtrl::Instance && "no board in the scene");
    return *BattleCtrl::Instance;
}

// ---- time ------------------------------------------------------------------------------

void SceneHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(FrameSeconds);
}

// Part of a frame counts as a whole one, but a quotient just over a whole number does not add a
// frame: 30.0005 gives 30, while 30.2 gives 31.
void SceneHarness::StepSeconds(float seconds) {
    // A little slack so that float rounding never leaves the last frame out.
    Step(static_cast<int>(std::ceil(seconds / FrameSeconds - 1e-3f)));
}

// The condition is tested before each frame, so one that already holds costs no frames, and once
// more after the last frame. False means the time ran out.
bool SceneHarness::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(std::ceil(maxSeconds / FrameSeconds));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

// ---- board -----------------------------------------------------------------------------

void SceneHarness::SetBoard(const ValueGrid& numbers) {
    DataGrid data{};
    // Coins already on the board are cleared too, as every cell is written without one.
    for (int r = 0; r < BoardConst::RowNum; ++r)
        for (int c = 0; c < BoardConst::ColNum; ++c) data[r][c] = BlockData(numbers[r][c], false);
    SetBoard(data);
}

void SceneHarness::SetBoard(const DataGrid& data) {
    for (int r = 0; r < BoardConst::RowNum; ++r)
        for (int c = 0; c < BoardConst::ColNum; ++c) SetCell(r, c, data[r][c].Number(), data[r][c].HasCoin());
}

void SceneHarness::SetCell(int row, int col, int number, bool hasCoin) {
    BlockCtrl* block = Board().GetBlock(row, col);
    assert(block && "SetCell needs a settled, full board");
    block->SetData(BlockData(number, hasCoin));
}

// Lets a test write the board as it looks: the row listed first gets the highest index, so of five
// rows the first becomes row 4 and the last row 0.
ValueGrid SceneHarness::FromTop(const std::array<std::array<int, 5>, 5>& rowsTopDown) {
    ValueGrid grid{};
    for (int i = 0; i < BoardConst::RowNum; ++i) grid[BoardConst::RowNum - 1 - i] = rowsTopDown[i];
    return grid;
}

// ---- pointer ---------------------------------------------------------------------------

Vector2 SceneHarness::CellScreenPoint(int row, int col) const {
    const Vector3 screen = Camera::main()->WorldToScreenPoint(Board().GetCellWorldPos(row, col));
    return {screen.x, screen.y};
}

void SceneHarness::PressAt(Vector2 screen) {
    // Remembered so that Release can let go wherever the pointer was last put.
    pointer = screen;
    Input::QueuePress(screen);
    Step();
}

void SceneHarness::MoveTo(Vector2 screen) {
    pointer = screen;
    Input::QueueMove(screen);
    Step();
}

void SceneHarness::ReleaseAt(Vector2 screen) {
    pointer = screen;
    Input::QueueRelease(screen);
    Step();
}

void SceneHarness::Press(int row, int col) { PressAt(CellScreenPoint(row, col)); }
void SceneHarness::DragTo(int row, int col) { MoveTo(CellScreenPoint(row, col)); }
void SceneHarness::Release() { ReleaseAt(pointer); }

// Each cell takes one frame and the release one more, so three cells take four frames. The pointer
// jumps from cell to cell with no points between.
void SceneHarness::DragChain(const std::vector<BlockCoor>& chain) {
    if (chain.empty()) return;
    Press(chain[0].row(), chain[0].col());
    for (std::size_t k = 1; k < chain.size(); ++k) DragTo(chain[k].row(), chain[k].col());
    Release();
}

// Plays the longest chain found whenever the board waits for input. The 400 rounds bound the loop,
// so false means the game had not ended by then.
bool SceneHarness::PlayToGameOver() {
    for (int i = 0; i < 400 && !Board().IsGameEnded(); ++i) {
        if (Board().GetGameState() == GameSate::WaittingInput && !IsActive("MenuContinue")) {
            const auto chain = ChainFinder::Longest(Values());
            if (chain.size() >= 2) DragChain(chain);
        }
        // A click that does not land is simply tried again in the next round.
        if (IsActive("CongratsOkButton")) Click("CongratsOkButton");
        StepSeconds(0.5f);
    }
    return Board().IsGameEnded();
}

void SceneHarness::Chain(std::initializer_list<std::pair<int, int>> cells) {
    bool first = true;
    for (const auto& [row, col] : cells) {
        if (first) Press(row, col);
        else DragTo(row, col);
        first = false;
    }
    Release();
}

void SceneHarness::Tap(int row, int col) {
    Press(row, col);
    Release();
}

void SceneHarness::Back() {
    Input::QueueBack();
    Step();
}

void SceneHarness::Key(NavKey key) {
    Input::QueueNavKey(key);
    Step();
}

// Neither Pause nor Resume runs a frame, unlike the input helpers.
void SceneHarness::Pause() { engine->SendApplicationPause(true); }
void SceneHarness::Resume() { engine->SendApplicationPause(false); }

// ---- entities and UI ----------------------------------------------------------------------

namespace {

Entity* FindActiveIn(Entity* e, const std::string& name) {
    // An inactive entity rules out its whole subtree, since nothing below it can be active in the
    // hierarchy.
    if (!e->activeInHierarchy()) return nullptr;
    if (e->name == name) return e;
    for (std::size_t i = 0; i < e->childCount(); ++i)
        if (Entity* found = FindActiveIn(e->GetChild(i), name)) return found;
    return nullptr;
}

} // namespace

// Several menus may use one name (each has its close button): an active one wins.
Entity* SceneHarness::Find(const std::string& name) const {
    for (const auto& root : engine->Roots())
        if (Entity* e = FindActiveIn(root.get(), name)) return e;
    // With no active match this result may be inactive or null, so callers check for both.
    return engine->Find(name);
}

bool SceneHarness::IsActive(const std::string& name) const {
    const Entity* e = Find(name);
    return e && e->activeInHierarchy();
}

std::string SceneHarness::TextOf(const std::string& name) const {
    const Entity* e = Find(name);
    if (!e) return {};
    const Text* text = e->GetComponentInChildren<Text>(true);
    return text ? text->text : std::string();
}

Vector2 SceneHarness::UiCentre(const std::string& name) const {
    const Entity* e = Find(name);
    const RectTransform* rect = e ? e->GetComponent<RectTransform>() : nullptr;
    if (!rect) return {};
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: (100, 40) and
    // (300, 120) give (200, 80).
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool SceneHarness::IsClickable(const std::string& name) const {
    const Entity* e = Find(name);
    if (!e || !e->activeInHierarchy() || !e->GetComponent<RectTransform>()) return false;
    const Graphic* top = engine->UIEvents().RaycastTop(UiCentre(name));
    // The topmost graphic may be a label or icon inside the button, so its ancestors are searched
    // as well. A graphic from elsewhere covering the centre makes the result false.
    for (const Entity* hit = top ? &top->entity() : nullptr; hit; hit = hit->parent())
        if (hit == e) return true;
    return false;
}

// True means the press and release were delivered, even if the wait for the zoom runs out.
bool SceneHarness::Click(const std::string& name) {
    if (!IsClickable(name)) return false;
    const Entity* e = Find(name);
    const Vector2 centre = UiCentre(name);
    PressAt(centre);
    ReleaseAt(centre);
    // The game's buttons act once their zoom has played.
    // A button that reloads the scene is gone once it has acted.
    if (const auto* zoom = e->GetComponent<ZoomButtonCtrl>()) {
        const uint64_t loads = engine->SceneLoadCount();
        // The load count must be tested first: after a reload the button and its zoom no longer
        // exist, and the short circuit keeps zoom from being read.
        StepUntil([this, zoom, loads] { return engine->SceneLoadCount() != loads || !zoom->isAnimating; }, 1);
    }
    return true;
}

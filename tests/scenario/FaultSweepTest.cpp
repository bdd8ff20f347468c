// The fault sweep: one scripted game (merges, a level-up, each item, a continue by video, game
// over, a theme bought, a restart and a move of the next game) is played over the real SQLite
// store on a disk that fails its N-th operation, for every N the game reaches. After each run
// the folder opens cleanly, nothing was moved aside, and it holds exactly what a run without a
// fault leaves; while writes failed the notice was on screen every frame, and only then.
#include "support/SceneHarness.h"
#include "support/TempDir.h"
#include "support/TestBoards.h"
#include "support/doubles/FaultyVfs.h"
#include "support/doubles/ForwardingPrefs.h"

#include "engine/Component.h"
#include "engine/Entity.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "services/FirebaseUtil.h"
#include "services/SimulatedAdOverlay.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "store/Settings.h"
#include "store/sqlite/SqlitePrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, std::string, std::less<>>;

// Every key and value in the file, read with a connection of its own on the system's VFS, so
// that it neither counts nor fails.
Snapshot ReadFile(const fs::path& file) {
    Snapshot rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
        sqlite3_exec(db, "SELECT key, quote(value) FROM prefs", [](void* out, int, char** v, char**) {
            (*static_cast<Snapshot*>(out))[v[0]] = v[1] ? v[1] : "NULL";
            return 0;
        }, &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

bool AnythingMovedAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// Checks, every frame after the HUD has run, that the notice is up exactly while the store
// says progress is not kept.
struct GameRun {
    std::string failedAt;   // the step of the script that did not go as it should; empty if none
    bool onMemory = false;  // the store could not be opened at all
    int noticeFramesWrong = 0;
    int noticeFramesShown = 0;
    int64_t operations = 0;
    bool keptAtClose = true;
    int64_t failedWhilePlaying = 0;   // the store's last try, as the game closed, kept everything
    Snapshot file;
    // With `recordFile`: every state the file went through, in order, one entry each.
    bool recordFile = false;
    std::vector<Snapshot> states;
};

// Passes everything on to the real store and reads the whole file after every write that
// reaches it (an outermost batch, a lone set): the states a game without faults goes through.
class RecordingPrefs : public ForwardingPrefs {
public:
    RecordingPrefs(std::unique_ptr<PrefsStore> inner, fs::path file, std::vector<Snapshot>& states)
        : ForwardingPrefs(std::move(inner)), file(std::move(file)), states(states) {}
    void SetInt(std::string_view key, int value) override {
        inner->SetInt(key, value);
        Record();
    }
    void SetString(std::string_view key, std::string_view value) override {
        inner->SetString(key, value);
        Record();
    }
    void BeginBatch() override {
        ++depth;
        inner->BeginBatch();
    }
    void CommitBatch() override {
        inner->CommitBatch();
        if (depth > 0) --depth;
        Record();
    }

private:
    void Record() {
        if (depth > 0) return;
        Snapshot now = ReadFile(file);
        if (states.empty() || states.back() != now) states.push_back(std::move(now));
    }
    fs::path file;
    std::vector<Snapshot>& states;
    int depth = 0;
};

class NoticeWatch : public Component {
public:
    SceneHarness* h = nullptr;
    GameRun* run = nullptr;

protected:
    void Update() override {
        const bool troubled = !Prefs::Store().Trouble().empty();
        const bool shown = h->IsActive("StoreNoticeText");
        // A write made after the HUD's turn in a frame is shown in the next one.
        run->noticeFramesWrong += troubled != shown && troubled == troubledBefore;
        run->noticeFramesShown += shown;
        troubledBefore = troubled;
    }

private:
    bool troubledBefore = false;
};

// Each game scene gets its own watch: a restart takes the last one with it.
void Watch(SceneHarness& h, GameRun& run) {
    auto* watch = Entity::Create("NoticeWatch")->AddComponent<NoticeWatch>();
    watch->h = &h;
    watch->run = &run;
}

bool Settle(SceneHarness& h) {
    return h.StepUntil([&] { return h.Board().GetGameState() == GameSate::WaittingInput; }, 10);
}

// Waits for a control to be up and uncovered (menus fade in and out), then taps it.
bool Tap(SceneHarness& h, const std::string& name) {
    return h.StepUntil([&] { return h.IsClickable(name); }, 5) && h.Click(name);
}

// The game; the name of the first step that failed, or empty.
std::string Play(SceneHarness& h, GameRun& run) {
    Watch(h, run);
    if (!h.StepUntil([] { return AdCtrl::Instance && AdCtrl::Instance->IsRewardedVideoAvaiable(); }, 3)) return "video load";

    h.SetBoard(TestBoards::Playable());
    h.Chain({{0, 3}, {0, 4}});
    if (!Settle(h)) return "first move";
    if (!h.StepUntil([&] { return h.IsActive("MenuCongrats"); }, 3)) return "level-up";
    h.StepSeconds(1.2f);   // the dialog grows in
    if (!Tap(h, "CongratsOkButton") || !h.StepUntil([&] { return !h.IsActive("MenuCongrats"); }, 3)) return "congratulations";

    h.SetBoard(TestBoards::Playable());
    if (!Tap(h, "DoubleButton")) return "double button";
    h.Tap(0, 0);
    if (!Settle(h)) return "double";
    if (!Tap(h, "DestroyButton")) return "destroy button";
    h.Tap(2, 2);
    if (!Settle(h)) return "destroy";
    if (!Tap(h, "UndoButton") || !Settle(h)) return "undo";

    h.SetBoard(TestBoards::LastMoveWithContinue());
    h.Chain({{4, 0}, {4, 1}});
    if (!Tap(h, "WatchVideoButton")) return "offer";
    if (!Settle(h)) return "continue";
    // The video's own close control: not a zoom button, it goes as soon as it is tapped.
    if (h.IsClickable(SimulatedAdOverlay::CloseButtonName)) {
        const Vector2 at = h.UiCentre(SimulatedAdOverlay::CloseButtonName);
        h.PressAt(at);
        h.ReleaseAt(at);
    }

    h.SetBoard(TestBoards::LastMoveNoContinue());
    h.Chain({{4, 0}, {4, 1}});
    if (!h.StepUntil([&] { return h.IsClickable("RestartButton"); }, 5)) return "game over";
    if (!Tap(h, "ThemeButton") || !Tap(h, "ThemeSwatch1") || !Tap(h, "ThemeCloseButton")) return "theme";
    if (!Tap(h, "RestartButton")) return "restart";
    h.Step();
    Watch(h, run);
    if (!Settle(h)) return "new game";
    h.SetBoard(TestBoards::Playable());
    h.Chain({{0, 3}, {0, 4}});
    if (!Settle(h)) return "move of the new game";
    h.Step(2);   // a write of the last frame shows in the next
    return {};
}

GameRun PlayOver(const fs::path& dir, int64_t first, FaultyVfs::Fault fault, int64_t last, bool recordFile = false) {
    GameRun run;
    const fs::path file = dir / "prefs.sqlite";
    run.recordFile = recordFile;
    FaultyVfs::Arm(first, fault, last);
    {
        std::unique_ptr<PrefsStore> store = SqlitePrefs::OpenOrMemory(file);
        run.onMemory = dynamic_cast<SqlitePrefs*>(store.get()) == nullptr;
        if (recordFile) store = std::make_unique<RecordingPrefs>(std::move(store), file, run.states);
        SceneHarness::Options o;
        o.prefs = std::move(store);
        o.beforeLoad = [] {
            FirebaseUtil::ResetForNewRun();
            auto batch = Prefs::Batch();
            Setting::SetCoin(3000);
            Setting::SetCurLvExp(Setting::GetExpForLv(Setting::GetCurLv() + 1) - 1);
        };
        SceneHarness h(std::move(o));
        run.failedAt = Play(h, run);
        run.failedWhilePlaying = FaultyVfs::Failed();
    }
    // What closing the store tries: did it find room for what waits in memory?
    if (auto* sqlite = dynamic_cast<SqlitePrefs*>(&Prefs::Store())) {
        sqlite->BeginBatch();
        sqlite->CommitBatch();
        run.keptAtClose = sqlite->UnkeptCount() == 0;
    }
    Prefs::Install(std::make_unique<MemoryPrefs>());   // closes the file: its last try to write
    run.operations = FaultyVfs::Count();
    FaultyVfs::Disarm();
    if (!AnythingMovedAside(dir)) {
        // A clean start on the same folder opens it.
        if (SqlitePrefs::Open(file) == nullptr) run.failedAt += " (the folder does not open again)";
    } else {
        run.failedAt += " (the file was moved aside)";
    }
    run.file = ReadFile(file);
    return run;
}

struct Sweep {
    const char* name;
    FaultyVfs::Fault fault;
    int64_t failing;   // how many operations in a row fail from the N-th on
};

class FaultSweepTest : public ::testing::TestWithParam<Sweep> {
protected:
    void SetUp() override {
        FaultyVfs::Install();
        // Short videos and loads: the sweep plays the game once per fault point.
        Settings settings;
        settings.ads.loadSeconds = 0.2f;
        settings.ads.videoSeconds = 1;
        Settings::Install(settings);
    }
    void TearDown() override {
        Settings::Install(Settings{});
        FaultyVfs::Uninstall();
        Prefs::Install(std::make_unique<MemoryPrefs>());
    }
};

TEST_P(FaultSweepTest, EveryFailedOperationOfAGameLosesAndCountsTwiceNothing) {
    const Sweep sweep = GetParam();
    TempDir cleanDir;
    GameRun clean = PlayOver(cleanDir.Path(), 0, FaultyVfs::Fault::IoError, 0, true);
    clean.states.push_back(clean.file);   // what the closing store wrote last
    ASSERT_EQ(clean.failedAt, "");
    ASSERT_FALSE(clean.onMemory);
    EXPECT_EQ(clean.noticeFramesShown, 0);
    ASSERT_EQ(clean.file.count(Setting::KeyCoin), 1u);
    const int64_t operations = clean.operations;
    ASSERT_GT(operations, 20);

    const auto started = std::chrono::steady_clock::now();
    for (int64_t n = 1; n <= operations; ++n) {
        SCOPED_TRACE("fault at operation " + std::to_string(n) + " of " + std::to_string(operations));
        TempDir dir;
        const GameRun run = PlayOver(dir.Path(), n, sweep.fault, n + sweep.failing - 1);
        ASSERT_EQ(run.failedAt, "");
        EXPECT_EQ(run.noticeFramesWrong, 0) << "the notice did not follow the store";
        if (run.onMemory) {
            // Nothing could be kept: the player was told all along.
            EXPECT_GT(run.noticeFramesShown, 0);
            continue;
        }
        if (run.keptAtClose) {
            ASSERT_EQ(run.file, clean.file);
            continue;
        }
        // The disk still failed when the game closed: the file holds a state the game went
        // through (a settled board with its coins, level and counts), never a mix, and the
        // player was told if it failed while they played.
        if (run.failedWhilePlaying > 0) {
            EXPECT_GT(run.noticeFramesShown, 0);
        }
        EXPECT_NE(std::find(clean.states.begin(), clean.states.end(), run.file), clean.states.end())
            << testing::PrintToString(run.file);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("fault sweep (%s): %lld fault points in %.1f s\n", sweep.name, static_cast<long long>(operations), seconds);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultSweepTest,
                         ::testing::Values(Sweep{"IoError", FaultyVfs::Fault::IoError, 1},
                                           Sweep{"Busy", FaultyVfs::Fault::Busy, 1},
                                           Sweep{"DiskFullFor40", FaultyVfs::Fault::DiskFull, 40}),
                         [](const ::testing::TestParamInfo<Sweep>& tested) { return std::string(tested.param.name); });

} // namespace

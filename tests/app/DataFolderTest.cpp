// The real program on a real data folder: the last settled move survives SIGKILL and SIGHUP,
// and a second game on the same folder is turned away without writing anything.
#include "app/ProgramRun.h"
#include "board/SavedGameRecord.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* KeySavedGame = "Setting_KeySavedGameData";
constexpr const char* KeyPlayCount = "Setting_KeyPlayCount";

// A running tessavoy whose standard error goes to a file.
class Game {
public:
    Game(const fs::path& dataDir, const std::vector<std::string>& extra, const fs::path& errFile) {
        std::vector<std::string> args = {TESSAVOY_BINARY, "--data-dir", dataDir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() {
        if (pid > 0 && !reaped) {
            ::kill(pid, SIGKILL);
            Wait();
        }
    }
    void Signal(int sig) const { ::kill(pid, sig); }
    // Returns once the game has really stopped: kill() alone may return while it still runs.
    void Stop() const {
        ::kill(pid, SIGSTOP);
        int status = 0;
        ::waitpid(pid, &status, WUNTRACED);
    }
    // The exit status, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        ::waitpid(pid, &status, 0);
        reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid = -1;

private:
    bool reaped = false;
};

// Reads one text value as another program would, without disturbing a running game.
std::string StoredText(const fs::path& store, const char* key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return value;
}

// Polls until `done`, at most `seconds` of wall time (a real process runs at its own pace).
template <typename F>
bool Eventually(F done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

DataGrid BlocksOf(const std::string& text) {
    std::string problem;
    const auto record = SavedGameRecord::Read(text, problem);
    EXPECT_TRUE(record) << problem << ": " << text;
    return record ? record->blocks : DataGrid{};
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-folder-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Data() const { return dir / "data"; }
    fs::path Store() const { return Data() / "prefs.sqlite"; }

    // The bot plays until a few moves have been stored; returns the game, still playing.
    std::unique_ptr<Game> PlayAFewMoves() {
        auto game = std::make_unique<Game>(Data(), std::vector<std::string>{"--headless", "--autoplay", "--seed", "7"}, dir / "play.err");
        EXPECT_GT(game->pid, 0);
        std::string seen;
        int changes = 0;
        EXPECT_TRUE(Eventually([&] {
            const std::string now = StoredText(Store(), KeySavedGame);
            if (!now.empty() && now != seen) ++changes, seen = now;
            return changes >= 3;
        }, 60)) << ProgramRun::Slurp(dir / "play.err");
        return game;
    }

    // A short start on the folder: its board, as it stores it again when leaving.
    DataGrid BoardOfTheNextStart() {
        Game next(Data(), {"--headless", "--frames", "30", "--seed", "1"}, dir / "next.err");
        EXPECT_EQ(next.Wait(), 0);
        const std::string err = ProgramRun::Slurp(dir / "next.err");
        EXPECT_EQ(err.find("Saved game ignored"), std::string::npos) << err;
        return BlocksOf(StoredText(Store(), KeySavedGame));
    }

    fs::path dir;
};

} // namespace

// Killed at once after moves, or sent a hang-up: the next start shows the last stored board,
// and a hang-up is a clean exit.
TEST_F(DataFolderTest, TheLastSettledBoardSurvivesAKillAndAHangUp) {
    for (const int sig : {SIGKILL, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove_all(Data());
        fs::create_directories(Data());
        auto game = PlayAFewMoves();
        game->Stop();   // holds the board still while we read it
        const std::string stored = StoredText(Store(), KeySavedGame);
        game->Signal(sig);
        game->Signal(SIGCONT);
        const int status = game->Wait();
        if (sig == SIGHUP) {
            EXPECT_EQ(status, 0) << ProgramRun::Slurp(dir / "play.err");
        } else {
            EXPECT_EQ(status, 128 + SIGKILL);
        }
        const std::string last = StoredText(Store(), KeySavedGame);
        ASSERT_FALSE(last.empty()) << "no board kept";
        // A hang-up may settle the move in flight before it saves; a kill may not write at all.
        if (sig == SIGKILL) {
            EXPECT_EQ(last, stored);
        }
        EXPECT_EQ(BoardOfTheNextStart(), BlocksOf(last));
    }
}

TEST_F(DataFolderTest, ASecondGameOnTheSameFolderSaysSoAndWritesNothing) {
    fs::path script = dir / "idle.txt";
    std::ofstream(script) << "frames 3\nwait 100000\n";
    Game first(Data(), {"--headless", "--script", script.string()}, dir / "first.err");
    ASSERT_TRUE(Eventually([&] { return StoredText(Store(), KeyPlayCount) == "1"; }, 30)) << ProgramRun::Slurp(dir / "first.err");
    std::vector<fs::path> before;
    for (const auto& e : fs::directory_iterator(Data())) before.push_back(e.path());
    const auto storeTime = fs::last_write_time(Store());

    Game second(Data(), {"--headless", "--frames", "60"}, dir / "second.err");
    EXPECT_NE(second.Wait(), 0);
    const std::string err = ProgramRun::Slurp(dir / "second.err");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(Data().string()), std::string::npos) << err;
    EXPECT_NE(err.find("in use by another running tessavoy"), std::string::npos) << err;
    EXPECT_EQ(StoredText(Store(), KeyPlayCount), "1");
    std::vector<fs::path> after;
    for (const auto& e : fs::directory_iterator(Data())) after.push_back(e.path());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(fs::last_write_time(Store()), storeTime);

    // Once the first has gone, the folder is free.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    Game third(Data(), {"--headless", "--frames", "5"}, dir / "third.err");
    EXPECT_EQ(third.Wait(), 0) << ProgramRun::Slurp(dir / "third.err");
}

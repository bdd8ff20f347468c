// --stats as a player or a tool runs it: it agrees with the games the bot reported, reads a
// fresh data directory as zeros without touching it, and keeps what a killed game had stored.
#include "app/ProgramRun.h"
#include "os/Json.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using ProgramRun::Quote;
using ProgramRun::Slurp;

namespace {

// Each test gets its own directory with a random suffix. The program's data lives in the "data"
// subdirectory, and captured output goes beside it, so a test can check that the data directory
// itself stayed empty.
class StatisticsAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-stats-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Blocks until the program has ended, so the output is complete when read. Each call truncates
    // out.txt, so `out` holds this run's lines only. The result is the exit status, or -1 when the
    // run did not exit normally.
    int Run(const std::string& args, std::string& out) {
        const fs::path o = dir / "out.txt";
        const std::string cmd = Quote(TESSAVOY_BINARY) + " " + args + " >" + Quote(o.string()) + " 2>/dev/null";
        const int raw = std::system(cmd.c_str());
        out = Slurp(o);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    Json Stats() {
        std::string out;
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function.
        EXPECT_EQ(Run("--stats --data-dir " + Quote(Data()), out), 0);
        return Json::parse(out);
    }
    std::string Data() const { return (dir / "data").string(); }

    fs::path dir;
};

std::vector<Json> Lines(const std::string& text) {
    std::vector<Json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(Json::parse(line));
    return lines;
}

struct Totals {
    int games = 0;
    int64_t best = 0, moves = 0;
    int biggest = 0;
};

// Works out from the printed game lines what --stats should report. No games give all zeros.
Totals Sum(const std::vector<Json>& games) {
    Totals t;
    for (const Json& g : games) {
        ++t.games;
        t.best = std::max(t.best, g["score"].get<int64_t>());
        t.moves += g["moves"].get<int64_t>();
        t.biggest = std::max(t.biggest, g["maxBlock"].get<int>());
    }
    return t;
}

} // namespace

TEST_F(StatisticsAppTest, FreshDataDirectoryReadsZerosAndStaysEmpty) {
    const Json s = Stats();
    const std::vector<std::string> members = {"gamesPlayed", "bestScore", "averageScore", "totalMoves",
                                              "longestChain", "biggestBlock", "coinsEarned", "itemsUsed",
                                              "continuesUsed", "playSeconds", "dailyPlayed", "dailyStreak",
                                              "bestDailyStreak", "dailyBest"};
    // Must be fatal: the loop below indexes `members` once per entry, and a longer object would
    // read past its end. The loop also checks the order of the keys.
    ASSERT_EQ(s.size(), members.size());
    std::size_t i = 0;
    for (const auto& [key, value] : s.items()) {
        EXPECT_EQ(key, members[i++]);
        EXPECT_EQ(value, 0) << key;
    }
    EXPECT_TRUE(fs::is_empty(dir / "data"));
}

TEST_F(StatisticsAppTest, AfterAutoplayedGamesTheStatisticsAgreeWithTheReportedGames) {
    std::string out;
    ASSERT_EQ(Run("--headless --seed 5 --autoplay --games 3 --data-dir " + Quote(Data()), out), 0);
    const std::vector<Json> games = Lines(out);
    ASSERT_EQ(games.size(), 3u);
    const Totals t = Sum(games);
    const Json s = Stats();
    EXPECT_EQ(s["gamesPlayed"], t.games);
    EXPECT_EQ(s["bestScore"], t.best);
    EXPECT_EQ(s["totalMoves"], t.moves);
    EXPECT_EQ(s["biggestBlock"], t.biggest);
    int64_t total = 0;
    for (const Json& g : games) total += g["score"].get<int64_t>();
    // Rounded to the nearest whole number: a total of 10 gives 11 / 3 = 3, a total of 11 gives 12
    // / 3 = 4.
    EXPECT_EQ(s["averageScore"], (total + 1) / 3);
    EXPECT_GT(s["playSeconds"].get<int>(), 0);

    // A second run adds to the first.
    ASSERT_EQ(Run("--headless --seed 6 --autoplay --games 2 --data-dir " + Quote(Data()), out), 0);
    // `out` now holds the second run's two games only, so the sums below add them to `t` from the
    // first run.
    const Totals more = Sum(Lines(out));
    const Json after = Stats();
    EXPECT_EQ(after["gamesPlayed"], 5);
    EXPECT_EQ(after["totalMoves"], t.moves + more.moves);
    EXPECT_EQ(after["bestScore"], std::max(t.best, more.best));
}

// The game is killed outright while the bot plays on: every game it had reported is in the
// statistics, with its moves.
TEST_F(StatisticsAppTest, AKilledGameKeepsEveryReportedGame) {
    const fs::path out = dir / "games.txt";
    // With exec the shell is replaced by the game, so the forked pid is the game's own and the
    // kill below reaches it, not a waiting shell.
    const std::string cmd = "exec " + Quote(TESSAVOY_BINARY) + " --headless --seed 9 --autoplay --games 1000 --data-dir " +
                            Quote(Data()) + " >" + Quote(out.string()) + " 2>/dev/null";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. It leaves without running the test
        // framework's exit code in the child, and the WIFSIGNALED check then fails.
        _exit(127);
    }
    // Until two games are reported (a game takes well under a second headless).
    for (int i = 0; i < 6000 && Lines(Slurp(out)).size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // SIGKILL cannot be caught, so the game gets no chance to save anything on its way out.
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped, nothing writes to the output or the store any more. Death by
    // signal also proves that the 1000 games had not run out first.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // Read afresh, as more games may have been reported since the polling stopped.
    std::string text = Slurp(out);
    // Without any newline rfind gives npos, npos + 1 wraps to 0, and the whole text is dropped.
    if (!text.empty() && text.back() != '\n') text.erase(text.rfind('\n') + 1);   // a line cut short
    const std::vector<Json> games = Lines(text);
    ASSERT_GE(games.size(), 2u);
    const Totals t = Sum(games);
    const Json s = Stats();
    // A game may have ended between its store write and its line.
    EXPECT_GE(s["gamesPlayed"].get<int>(), t.games);
    // With 2 lines printed, 2 or 3 stored games pass. That possible extra game is also why moves
    // and best score have only lower bounds.
    EXPECT_LE(s["gamesPlayed"].get<int>(), t.games + 1);
    EXPECT_GE(s["totalMoves"].get<int64_t>(), t.moves);
    EXPECT_GE(s["bestScore"].get<int64_t>(), t.best);
}

// --daily as a player runs it: two data folders play the same board (the bot plays both to the
// same replay), today's first game is the day's result and --stats says so, a second one is
// practice, and a number not out yet is a usage error.
#include "app/ProgramRun.h"
#include "os/Json.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using ProgramRun::Quote;
using ProgramRun::Slurp;

namespace {

class DailyAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-daily-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& args, std::string& err) {
        const std::string cmd = Quote(TESSAVOY_BINARY) + " " + args + " >/dev/null 2>" + Quote((dir / "err.txt").string());
        const int raw = std::system(cmd.c_str());
        err = Slurp(dir / "err.txt");
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    // One game of the bot in `data`, its replay code.
    std::string BotGame(const std::string& data, const std::string& daily, int seed) {
        const fs::path codes = dir / (data + ".codes");
        std::string err;
        EXPECT_EQ(Run("--headless --autoplay --games 1 --seed " + std::to_string(seed) + " " + daily + " --data-dir " +
                          Quote((dir / data).string()) + " --replay-out " + Quote(codes.string()),
                      err),
                  0)
            << err;
        std::string code = Slurp(codes);
        while (!code.empty() && code.back() == '\n') code.pop_back();
        return code;
    }
    Json Stats(const std::string& data) {
        const fs::path out = dir / "stats.json";
        const std::string cmd = Quote(TESSAVOY_BINARY) + " --stats --data-dir " + Quote((dir / data).string()) + " >" +
                                Quote(out.string());
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return Json::parse(Slurp(out));
    }

    fs::path dir;
};

} // namespace

TEST_F(DailyAppTest, TwoDataFoldersPlayTheSameBoardAndTheFirstGameIsTheResult) {
    // Different seeds for everything else: the daily board depends on the day alone.
    const std::string a = BotGame("a", "--daily", 1);
    const std::string b = BotGame("b", "--daily", 99);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b) << "the same board, played by the same bot, is the same game";

    const Json first = Stats("a");
    EXPECT_EQ(first["dailyPlayed"], 1);
    EXPECT_EQ(first["dailyStreak"], 1);
    EXPECT_EQ(first["bestDailyStreak"], 1);
    EXPECT_GT(first["dailyBest"].get<int64_t>(), 0);
    EXPECT_EQ(first["dailyBest"], first["bestScore"]);

    // Again the same day: practice.
    EXPECT_EQ(BotGame("a", "--daily", 5), a);
    const Json again = Stats("a");
    EXPECT_EQ(again["dailyPlayed"], 1);
    EXPECT_EQ(again["gamesPlayed"], 2);
}

TEST_F(DailyAppTest, APuzzleNotOutYetIsAUsageError) {
    std::string err;
    EXPECT_EQ(Run("--headless --frames 2 --daily 800000 --data-dir " + Quote((dir / "c").string()), err), 2);
    EXPECT_NE(err.find("that puzzle is not out yet; today's is Daily #"), std::string::npos) << err;
    EXPECT_EQ(Run("--headless --frames 2 --daily 1 --data-dir " + Quote((dir / "c").string()), err), 0) << err;
}

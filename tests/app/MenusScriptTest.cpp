// The whole round of the overlays through the real program and an input script: lose, revive
// with a video, lose again, take the game-over reward, buy a theme, start a new game; then the
// store on disk holds what that path must leave.
#include "board/BoardRules.h"
#include "board/SavedGameRecord.h"
#include "store/sqlite/SqlitePrefs.h"
#include "profile/Setting.h"

#include "app/ProgramRun.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using ProgramRun::Quote;
using ProgramRun::Slurp;

// One move left (the 16s top left). Afterwards 64 stands on three blocks, so a continue is
// offered, and every other number on one block only: the continue's only stack is the 64s,
// from the top of column 0. Merging its top two then leaves no move whatever the refills
// bring, as no 2, 4, 8 or 128 is anywhere on the board.
DataGrid OneMoveFromTheEnd() {
    constexpr int Top[5][5] = {
        {16, 16, 1 << 8, 1 << 9, 1 << 10},
        {1 << 11, 1 << 12, 64, 1 << 13, 1 << 14},
        {1 << 15, 1 << 16, 1 << 17, 1 << 18, 64},
        {64, 1 << 19, 1 << 20, 1 << 21, 1 << 22},
        {1 << 23, 1 << 24, 1 << 25, 1 << 26, 1 << 27},
    };
    DataGrid grid{};
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 5; ++c) grid[4 - i][c] = BlockData(Top[i][c], false);
    return grid;
}

// One move left, the 16s top left; afterwards no two equal neighbours whatever comes into the
// emptied cell, and no number on three blocks: the game ends without a continue offer.
DataGrid OneMoveFromAnEndWithoutContinue() {
    constexpr int Top[5][5] = {
        {16, 16, 16384, 32768, 65536},
        {512, 1024, 2048, 4096, 8192},
        {65536, 32, 64, 128, 256},
        {2048, 4096, 8192, 16384, 32768},
        {64, 128, 256, 512, 1024},
    };
    DataGrid grid{};
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 5; ++c) grid[4 - i][c] = BlockData(Top[i][c], false);
    return grid;
}

constexpr int StartCoins = 1000;
constexpr int PlayCountBefore = 3;

class MenusScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessavoy-menus-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void PrepareStore(const DataGrid& board = OneMoveFromTheEnd()) const {
        auto store = SqlitePrefs::Open(dir / "prefs.sqlite");
        ASSERT_TRUE(store);
        const Json record = SavedGameRecord::Build(0, Setting::ItemBasePrice, false, board);
        store->SetString(Setting::KeySavedGameData, SavedGameRecord::Write(record));
        store->SetInt(Setting::KeyCoin, StartCoins);
        store->SetInt(Setting::KeyPlayCount, PlayCountBefore);
    }

    int Run(const std::string& script, std::string& err) const {
        const fs::path out = dir / "stdout.txt", errFile = dir / "stderr.txt";
        const std::string cmd = Quote(TESSAVOY_BINARY) + " --headless --seed 1 --data-dir " + Quote(dir.string()) +
                                " --ads-load-seconds 0.2 --ads-video-seconds 1 --script " + Quote(script) + " >" +
                                Quote(out.string()) + " 2>" + Quote(errFile.string());
        const int raw = std::system(cmd.c_str());
        err = Slurp(errFile);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    fs::path dir;
};

} // namespace

TEST_F(MenusScriptTest, LoseReviveLoseRewardBuyAThemeAndRestart) {
    PrepareStore();
    std::string err;
    const std::string script = std::string(TESSAVOY_TEST_DIR) + "/scenario/scripts/menus-lose-continue-reward-theme.txt";
    ASSERT_EQ(Run(script, err), 0) << err;

    // The second loss ended the game at once, with the continue used: two merges of two.
    EXPECT_NE(err.find("Game over: score 4, isPlayWithContinue true"), std::string::npos) << err;
    EXPECT_EQ(err.find("isPlayWithContinue false"), std::string::npos) << "the first loss offered the continue";
    EXPECT_NE(err.find("Theme bought: 3"), std::string::npos) << err;

    auto store = SqlitePrefs::Open(dir / "prefs.sqlite");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(Setting::KeyCoin, -1), StartCoins + Setting::CoinByRewardedAds - Setting::ThemePrice);
    EXPECT_EQ(store->GetInt(Setting::KeyThemeId, -1), 3);
    EXPECT_EQ(store->GetInt(Setting::GetBoughtThemeIdKey(3), -1), 1);
    EXPECT_FALSE(store->HasKey(Setting::GetBoughtThemeIdKey(2))) << "only the theme chosen was bought";
    // One play for the game lost twice, one for the game the restart began.
    EXPECT_EQ(store->GetInt(Setting::KeyPlayCount, -1), PlayCountBefore + 2);
    EXPECT_EQ(store->GetString(Setting::KeyRecord, ""), "4");
    // The restart dropped the level's experience and the lost game: at most the new one is kept.
    EXPECT_EQ(store->GetInt(Setting::KeyCurLvExp, -1), 0);
    const std::string saved = store->GetString(Setting::KeySavedGameData, "");
    std::string problem;
    const auto game = SavedGameRecord::Read(saved, problem);
    EXPECT_TRUE(saved.empty() || (game && game->score == 0 && !game->didUseContinue)) << saved;
}

// Escape twice while the game-over video plays: no new game starts under it, its 25 coins are
// paid when it ends, and the new game the restart button begins has a video of its own (the
// shop's, another 25).
TEST_F(MenusScriptTest, BackKeyDuringTheGameOverVideoLosesNeitherItsCoinsNorTheNextVideo) {
    PrepareStore(OneMoveFromAnEndWithoutContinue());
    std::string err;
    const std::string script = std::string(TESSAVOY_TEST_DIR) + "/scenario/scripts/gameover-video-back.txt";
    ASSERT_EQ(Run(script, err), 0) << err;
    EXPECT_NE(err.find("Game over: score 2, isPlayWithContinue false"), std::string::npos) << err;

    auto store = SqlitePrefs::Open(dir / "prefs.sqlite");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt(Setting::KeyCoin, -1), StartCoins + 2 * Setting::CoinByRewardedAds);
    EXPECT_EQ(store->GetInt(Setting::KeyPlayCount, -1), PlayCountBefore + 2) << "one restart, by the button";
}

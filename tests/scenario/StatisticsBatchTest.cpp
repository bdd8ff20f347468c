// The statistics of a move are stored with the board it settled into, in one transaction: a
// process that dies while storing them (here at the play time, after the move's counts were
// set) leaves neither the move's numbers nor its board nor its points.
#include "support/SceneHarness.h"

#include "support/ChildProcess.h"
#include "support/doubles/DyingPrefs.h"
#include "os/Json.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "store/sqlite/SqlitePrefs.h"
#include "support/TempDir.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

TEST(StatisticsBatchTest, ADeathWhileAMoveIsStoredKeepsNeitherItsNumbersNorItsBoard) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    const int status = RunInChild([&] {
        SceneHarness::Options o;
        o.prefs = std::make_unique<DyingPrefs>(SqlitePrefs::Open(file), 0, std::string(Statistics::KeyPlaySeconds));
        SceneHarness h(std::move(o));
        // Over a second of play before the move: its play time is stored after its counts.
        h.StepSeconds(1.5f);
        h.SetBoard(SceneHarness::FromTop({{{2, 4, 8, 16, 32}, {64, 128, 256, 512, 1024}, {2, 4, 8, 16, 32},
                                           {64, 128, 256, 512, 1024}, {4, 8, 2, 2, 2}}}));
        h.Chain({{0, 2}, {0, 3}, {0, 4}});
        h.StepSeconds(2);
        return 3;   // storing the move should have ended the process
    });
    ASSERT_EQ(status, DyingPrefs::DiedStatus);

    Prefs::Install(SqlitePrefs::Open(file));
    EXPECT_FALSE(Prefs::HasKey(Statistics::KeyTotalMoves));
    EXPECT_FALSE(Prefs::HasKey(Statistics::KeyLongestChain));
    const std::string saved = Setting::GetSavedGameData();
    if (!saved.empty()) {
        EXPECT_EQ(Json::parse(saved)["score"], 0) << "the board of the move was kept: " << saved;
    }
    EXPECT_EQ(Setting::GetRecord(), 0);
    Prefs::Install(std::make_unique<MemoryPrefs>());
}

// Watch and Share on the game-over menu: the watched game plays the same game to the same end
// on a sandbox store, so the profile is as the game left it; the watch bar pauses, steps and
// speeds up; Share hands on a link whose code verifies to the game, and says it was copied.
#include "support/SceneHarness.h"

#include "engine/Time.h"
#include "menus/MenuCtrl.h"
#include "menus/ReplayPlayerCtrl.h"
#include "os/ShareLink.h"
#include "profile/Setting.h"
#include "profile/Statistics.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayGame.h"
#include "replay/ReplayLink.h"
#include "store/SandboxPrefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The whole file as one string; a file that cannot be opened gives an empty one.
std::string ProgramText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Until the game-over menu is up and its watch button takes a tap.
void PlayToGameOver(SceneHarness& h) {
    ASSERT_TRUE(h.PlayToGameOver());
    // The menu may still be coming up when the game is over, so a tap right away could miss the
    // button.
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("GameOverWatchButton"); }, 3));
}

struct Profile {
    int coins;
    int64_t record;
    int games;
    std::string saved;
    bool operator==(const Profile&) const = default;
};
// Reads what the store in use holds at that moment, so it is called before the watch begins and
// again once the sandbox is gone.
Profile Now() { return {Setting::GetCoin(), Setting::GetRecord(), Statistics::Get().gamesPlayed, Setting::GetSavedGameData()}; }

} // namespace

TEST(WatchShare, WatchingPlaysTheSameGameAndLeavesTheProfileAlone) {
    SceneHarness h;
    PlayToGameOver(h);
    // A copy, because the watch replaces the board that owns this replay.
    const Replay played = *h.Board().GetReplay();
    const DataGrid end = h.Data();
    const int64_t score = h.Board().GetScoreVal();
    const Profile before = Now();

    ASSERT_TRUE(h.Click("GameOverWatchButton"));
    h.Step(2);
    ASSERT_TRUE(h.Board().IsWatching());
    // The cast gives a pointer only if the installed store is a sandbox, and nullptr for another
    // kind; the same check after the restart expects nullptr.
    EXPECT_NE(dynamic_cast<SandboxPrefs*>(&Prefs::Store()), nullptr);
    EXPECT_TRUE(h.IsActive("WatchBar"));
    EXPECT_FALSE(h.IsActive("DoubleButton")) << "the watch bar takes the item buttons' place";
    // The watch plays every action of the game at its own pace, hence a limit far above the 3
    // given to a menu.
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().IsGameEnded(); }, 900));
    EXPECT_EQ(h.Data(), end);
    EXPECT_EQ(h.Board().GetScoreVal(), score);
    EXPECT_EQ(*h.Board().GetReplay(), played) << "the watched game's own replay is the one watched";

    // Play again: the sandbox goes, and the profile is what the game itself left.
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("RestartButton"); }, 3));
    ASSERT_TRUE(h.Click("RestartButton"));
    h.Step(2);
    EXPECT_FALSE(h.Board().IsWatching());
    EXPECT_EQ(dynamic_cast<SandboxPrefs*>(&Prefs::Store()), nullptr);
    EXPECT_EQ(Now().coins, before.coins);
    EXPECT_EQ(Now().record, before.record);
    EXPECT_EQ(Now().games, before.games);
    EXPECT_NE(h.Data(), end);
}

TEST(WatchShare, AWatchedGameChargesNoCoinForItsItemsAndRaisesThePriceAsPlayed) {
    // The golden game with a double, a destroy and an undo, watched from a purse of 0.
    std::string code;
    std::istringstream file(ProgramText(TESSAVOY_TEST_DIR "/replay/golden-replays.txt"));
    // A line counts if it starts with "items ", and the code is what follows its last space.
    for (std::string line; std::getline(file, line);)
        if (line.rfind("items ", 0) == 0) code = line.substr(line.rfind(' ') + 1);
    std::string error;
    auto replay = ReplayCodec::Decode(code, error);
    ASSERT_TRUE(replay) << error;
    SceneHarness::Options o;
    o.beforeLoad = [&] {
        Setting::SetCoin(0);
        // Handed over before the scene loads, so the board comes up watching without a tap on the
        // menu.
        BattleCtrl::WatchNext(*replay);
    };
    SceneHarness h(std::move(o));
    ASSERT_TRUE(h.Board().IsWatching());
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().IsWatchFinished(); }, 120));
    EXPECT_GE(Setting::GetCoin(), 0);
    EXPECT_EQ(h.TextOf("PriceText"), "200") << "three items: 25, 50, 100, and 200 next";
    // The scene's final board is held against the one that the rules alone reach from the same
    // replay.
    EXPECT_EQ(ReplayGame::BoardHash(h.Data()), ReplayCheck::Play(*replay).boardHash);
}

TEST(WatchShare, TheWatchBarPausesStepsAndSpeedsUp) {
    SceneHarness h;
    PlayToGameOver(h);
    ASSERT_TRUE(h.Click("GameOverWatchButton"));
    h.Step(2);
    // Waits for two actions so that the pause falls in the middle of a running watch.
    ASSERT_TRUE(h.StepUntil([&] { return h.Board().WatchedActionsPlayed() >= 2; }, 10));
    ASSERT_TRUE(h.Click("WatchPauseButton"));
    const std::size_t paused = h.Board().WatchedActionsPlayed();
    EXPECT_EQ(h.TextOf("WatchPauseButton"), "PLAY");
    h.StepSeconds(5);
    EXPECT_EQ(h.Board().WatchedActionsPlayed(), paused) << "a paused watch plays nothing";
    ASSERT_TRUE(h.Click("WatchStepButton"));
    // Long enough for the step's action to finish and for a watch that had wrongly resumed to play
    // more. Paused at 2, the count must be exactly 3.
    h.StepSeconds(3);
    EXPECT_EQ(h.Board().WatchedActionsPlayed(), paused + 1) << "a step plays one action and stays paused";

    // The pause holds back the actions and not the engine's time, so the scale is still 1 here.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    ASSERT_TRUE(h.Click("WatchFasterButton"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 2);
    // The escape takes exactly four hex digits, so the last 2 is a character of its own after the
    // multiplication sign.
    EXPECT_EQ(h.TextOf("WatchFasterButton"), "\u00d72");
    // Leaves while the watch is paused and at double speed, so both the speed and the store have
    // something to be put back from.
    ASSERT_TRUE(h.Click("WatchExitButton"));
    h.Step(2);
    EXPECT_FALSE(h.Board().IsWatching());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "leaving the watch puts the game's speed back";
    EXPECT_EQ(dynamic_cast<SandboxPrefs*>(&Prefs::Store()), nullptr);
}

TEST(WatchShare, ShareHandsOnALinkThatVerifiesToTheGame) {
    SceneHarness h;
    PlayToGameOver(h);
    std::string shared;
    ShareLink::SetHandler([&](const std::string&, const std::string& url, ShareLink::Done done) {
        shared = url;
        // Answers within the call, so the note can be read right after the click without stepping
        // a frame.
        done(ShareLink::Result::Copied);
    });
    ASSERT_TRUE(h.Click("GameOverShareButton"));
    EXPECT_EQ(h.TextOf("ShareNoteText"), "Copied");
    EXPECT_EQ(shared, ReplayLink::For(*h.Board().GetReplay()));
    ASSERT_NE(shared.find("#r="), std::string::npos);
    // The whole link goes in, not only the code after "#r=", just as a player would pass it on.
    const ReplayVerdict v = ReplayCheck::Verify(shared);
    ASSERT_TRUE(v.valid) << v.error;
    EXPECT_EQ(v.score, h.Board().GetScoreVal());
    h.StepSeconds(3);
    EXPECT_EQ(h.TextOf("ShareNoteText"), "") << "the note goes after a while";

    // The first note has gone by now, so the text read next can only come from this second share.
    ShareLink::SetHandler([](const std::string&, const std::string&, ShareLink::Done done) { done(ShareLink::Result::Failed); });
    ASSERT_TRUE(h.Click("GameOverShareButton"));
    EXPECT_EQ(h.TextOf("ShareNoteText"), "The link could not be shared here");
    // The handler is set for the whole program, so it is taken off before the next test.
    ShareLink::SetHandler(nullptr);
}

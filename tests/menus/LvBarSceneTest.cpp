// The level bar in the real Battle scene: a merge's points reach it as experience, the filler
// climbs one point per frame, and the level-up loses the surplus and opens the congratulations,
// whose close brings the bar up to date.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuCtrl.h"
#include "store/MemoryPrefs.h"
#include "profile/Setting.h"

#include <gtest/gtest.h>

namespace {

SceneHarness::Options NearLevelTwo() {
    SceneHarness::Options options;
    options.beforeLoad = [] { Setting::SetCurLvExp(301); };
    return options;
}

TEST(LvBarSceneTest, AMergeOfFourFillsTheBarPointByPointThenLevelsUpLosingTheSurplus) {
    SceneHarness h(NearLevelTwo());
    const Image* filler = MenuCtrl::Instance->menuBattle->lvBarCtrl->fillerImg;
    ASSERT_EQ(Setting::GetExpForLv(2), 303);
    EXPECT_FLOAT_EQ(filler->fillAmount, 301.0f / 303);

    ValueGrid grid = TestBoards::Playable();
    grid[2][0] = grid[2][1] = grid[2][2] = grid[2][3] = 8;
    h.SetBoard(grid);
    h.Chain({{2, 0}, {2, 1}, {2, 2}, {2, 3}});
    // The points arrive with the merge's bounce; the store has them all at once.
    ASSERT_TRUE(h.StepUntil([] { return Setting::GetCurLvExp() != 301; }, 1));
    EXPECT_EQ(Setting::GetCurLvExp(), 305);
    EXPECT_EQ(h.TextOf("ScoreText"), "4");
    EXPECT_FLOAT_EQ(filler->fillAmount, 302.0f / 303);
    h.Step();
    EXPECT_FLOAT_EQ(filler->fillAmount, 1.0f);
    EXPECT_EQ(Setting::GetCurLv(), 1);
    EXPECT_FALSE(h.IsActive("MenuCongrats"));
    h.Step();
    EXPECT_EQ(Setting::GetCurLv(), 2);
    EXPECT_EQ(Setting::GetCurLvExp(), 0) << "the two points past the requirement are lost";
    EXPECT_TRUE(h.IsActive("MenuCongrats"));
    EXPECT_FALSE(MenuCtrl::Instance->IsNoMenuShowing());

    h.StepSeconds(1.2f);
    EXPECT_EQ(h.TextOf("LevelText"), "2");
    EXPECT_EQ(h.TextOf("CurLvText"), "1") << "the bar waits for the close";
    ASSERT_TRUE(h.Click("CongratsOkButton"));
    h.StepSeconds(1.5f);
    EXPECT_EQ(h.TextOf("CurLvText"), "2");
    EXPECT_EQ(h.TextOf("NextLvText"), "3");
    EXPECT_FLOAT_EQ(filler->fillAmount, 0.0f);
    EXPECT_FALSE(h.IsActive("MenuCongrats"));
    EXPECT_TRUE(MenuCtrl::Instance->IsNoMenuShowing());
}

} // namespace

namespace {
// A store whose reads of one key fail, as a failing disk would make them.
class FailingReadPrefs : public MemoryPrefs {
public:
    explicit FailingReadPrefs(std::string key) : failing(std::move(key)) {}
    PrefsRead ReadInt(std::string_view key, int& out) override {
        return key == failing ? PrefsRead::Failed : MemoryPrefs::ReadInt(key, out);
    }
    int GetInt(std::string_view key, int defaultValue) override {
        return key == failing ? defaultValue : MemoryPrefs::GetInt(key, defaultValue);
    }
    // What is really there, past the failing reads.
    int Stored(std::string_view key) {
        int value = -1;
        MemoryPrefs::ReadInt(key, value);
        return value;
    }

private:
    std::string failing;
};
} // namespace

// The level could not be read: the bar runs on the defaults but never stores them over the
// real level and experience.
TEST(LvBarSceneTest, AFailedReadOfTheLevelIsNeverOverwrittenByTheDefaults) {
    for (const char* key : {"Setting_KeyCurLv", "Setting_KeyCurLvExp"}) {
        SCOPED_TRACE(key);
        auto prefs = std::make_unique<FailingReadPrefs>(key);
        prefs->SetInt("Setting_KeyCurLv", 40);
        prefs->SetInt("Setting_KeyCurLvExp", 300);
        FailingReadPrefs* raw = prefs.get();
        SceneHarness::Options o;
        o.prefs = std::move(prefs);
        SceneHarness h(std::move(o));
        ValueGrid grid = TestBoards::Playable();
        grid[0][0] = grid[0][1] = grid[0][2] = grid[0][3] = 16;
        h.SetBoard(grid);
        h.Chain({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
        h.StepSeconds(3);
        EXPECT_EQ(raw->Stored("Setting_KeyCurLv"), 40);
        EXPECT_EQ(raw->Stored("Setting_KeyCurLvExp"), 300);
        EXPECT_TRUE(h.Logs().ContainsPart("the level could not be read"));
    }
}

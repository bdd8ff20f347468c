// The statistics panel in the running game: opened from the pause menu and from the game-over
// menu, over them; it shows the stored numbers; the back key and its close control take only the
// panel away, never the menu beneath (no new game from the game-over menu).
#include "support/SceneHarness.h"

#include "engine/ui/Graphic.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuStatisticsCtrl.h"
#include "store/PrefsStore.h"
#include "profile/Statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

std::string ValueText(SceneHarness&, std::size_t row) {
    return MenuCtrl::Instance->menuStatistics->valueTxts[row]->text;
}

SceneHarness::Options WithHistory() {
    SceneHarness::Options o;
    o.beforeLoad = [] {
        Prefs::SetInt(Statistics::KeyGamesPlayed, 4);
        Prefs::SetString(Statistics::KeyTotalScore, "1002");
        Prefs::SetInt(Statistics::KeyLongestChain, 9);
        Prefs::SetInt(Statistics::KeyPlaySeconds, 3 * 3600 + 60);
    };
    return o;
}

} // namespace

TEST(StatisticsPanelTest, OpensOverThePauseMenuAndBackClosesOnlyThePanel) {
    SceneHarness h(WithHistory());
    ASSERT_TRUE(h.Click("PauseButton"));
    ASSERT_TRUE(h.Click("StatisticsButton"));
    EXPECT_TRUE(h.IsActive("MenuStatistics"));
    EXPECT_TRUE(h.IsActive("MenuPause")) << "stays beneath";
    EXPECT_EQ(ValueText(h, 0), "4");
    EXPECT_EQ(ValueText(h, 2), "251");   // 1002 / 4, rounded
    EXPECT_EQ(ValueText(h, 4), "9");
    EXPECT_EQ(ValueText(h, 9), "3 hours 1 minute");

    h.Back();
    h.Step();
    EXPECT_FALSE(h.IsActive("MenuStatistics"));
    EXPECT_TRUE(h.IsActive("MenuPause"));
    ASSERT_TRUE(h.Click("StatisticsButton"));
    ASSERT_TRUE(h.Click("StatisticsCloseButton"));
    EXPECT_FALSE(h.IsActive("MenuStatistics"));
    EXPECT_TRUE(h.IsActive("MenuPause"));
    h.Back();
    h.Step();
    EXPECT_FALSE(h.IsActive("MenuPause"));
}

TEST(StatisticsPanelTest, OpensOverTheGameOverMenuWithTheGameJustEnded) {
    SceneHarness h(WithHistory());
    // One pair left; after it nothing matches.
    h.SetBoard(SceneHarness::FromTop({{{2, 4, 8, 16, 32}, {64, 128, 256, 512, 1024}, {2, 4, 8, 16, 32},
                                       {64, 128, 256, 512, 1024}, {2, 4, 8, 16, 16}}}));
    h.Chain({{0, 3}, {0, 4}});
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("CloseButton"); }, 8));
    ASSERT_TRUE(h.Click("CloseButton"));
    ASSERT_TRUE(h.StepUntil([&] { return h.IsClickable("StatisticsButton"); }, 3));
    const uint64_t loads = h.GetEngine().SceneLoadCount();
    ASSERT_TRUE(h.Click("StatisticsButton"));
    EXPECT_TRUE(h.IsActive("MenuStatistics"));
    EXPECT_TRUE(h.IsActive("MenuGameOver"));
    EXPECT_EQ(ValueText(h, 0), "5") << "the game that just ended counts";
    EXPECT_EQ(ValueText(h, 3), "1");
    EXPECT_EQ(ValueText(h, 5), "32");

    h.Back();
    h.Step(3);
    EXPECT_FALSE(h.IsActive("MenuStatistics"));
    EXPECT_TRUE(h.IsActive("MenuGameOver"));
    EXPECT_EQ(h.GetEngine().SceneLoadCount(), loads) << "back over the panel is no new game";
    // Back on the game-over menu itself still starts one.
    h.Back();
    h.Step(3);
    EXPECT_NE(h.GetEngine().SceneLoadCount(), loads);
}

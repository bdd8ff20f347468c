// A menu that has begun to close lets go of the screen at once: a drag or a tap made while its
// close control or its fade-out still plays reaches the board or the control beneath.
#include "menus/MenuCtrl.h"
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NoTouchLostTest : public ::testing::Test {
protected:
    // A tap on the control, one frame down and one up, without waiting for its animation.
    void TapNow(const std::string& name) {
        ASSERT_TRUE(h.IsClickable(name)) << name;
        const Vector2 p = h.UiCentre(name);
        h.PressAt(p);
        h.ReleaseAt(p);
    }

    void ExpectAChainMerges() {
        ValueGrid grid = TestBoards::Playable();
        grid[1][0] = grid[1][1] = grid[1][2] = 4;
        h.SetBoard(grid);
        h.Chain({{1, 0}, {1, 1}, {1, 2}});
        h.StepSeconds(1.5f);
        EXPECT_EQ(h.Values()[1][2], 8) << "the drag reached the board";
    }

    SceneHarness h;
};

TEST_F(NoTouchLostTest, ADragRightAfterTheShopsCloseTapMerges) {
    ASSERT_TRUE(h.Click("ShopButton"));
    h.StepSeconds(0.6f);
    TapNow("ShopCloseButton");
    ASSERT_TRUE(h.IsActive("MenuShop")) << "its close still plays";
    ExpectAChainMerges();
}

TEST_F(NoTouchLostTest, AHudTapWhileTheShopFadesOutActs) {
    ASSERT_TRUE(h.Click("ShopButton"));
    h.StepSeconds(0.6f);
    ASSERT_TRUE(h.Click("ShopCloseButton"));
    ASSERT_TRUE(h.IsActive("MenuShop")) << "fading out";
    ASSERT_TRUE(h.Click("PauseButton"));
    EXPECT_TRUE(h.IsActive("MenuPause"));
}

TEST_F(NoTouchLostTest, ResumeAnswersATapRightAfterTheStatisticsClose) {
    ASSERT_TRUE(h.Click("PauseButton"));
    ASSERT_TRUE(h.Click("StatisticsButton"));
    TapNow("StatisticsCloseButton");
    h.StepSeconds(0.1f);
    ASSERT_TRUE(h.Click("ResumeButton"));
    h.StepSeconds(0.5f);
    EXPECT_FALSE(h.IsActive("MenuPause"));
    EXPECT_FALSE(h.IsActive("MenuStatistics"));
}

TEST_F(NoTouchLostTest, ADragRightAfterResumeMerges) {
    ASSERT_TRUE(h.Click("PauseButton"));
    TapNow("ResumeButton");
    ExpectAChainMerges();
    EXPECT_FALSE(h.IsActive("MenuPause"));
}

}  // namespace

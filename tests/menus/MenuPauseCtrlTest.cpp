// The pause menu in the real game scene: resume, new game, the tutorial over it, one sound
// switch shared with the game-over menu, and what the back key does while overlays are up.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuCtrl.h"
#include "menus/MenuGameOverCtrl.h"
#include "menus/MenuPauseCtrl.h"
#include "menus/MenuShopCtrl.h"
#include "profile/AudioCtrl.h"
#include "profile/Setting.h"
#include "os/SystemMotion.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

bool Drawn(const Image* image) { return image->isActiveAndEnabled(); }

TEST(MenuPauseCtrlTest, ResumeHidesItAndNewGameRestarts) {
    SceneHarness h;
    ASSERT_TRUE(h.Click("PauseButton"));
    EXPECT_EQ(h.Board().GetGameState(), GameSate::WaittingInput) << "pausing leaves the board as it was";
    ASSERT_TRUE(h.Click("ResumeButton"));
    EXPECT_TRUE(MenuCtrl::Instance->IsNoMenuShowing());

    Setting::SetCurLvExp(40);
    ASSERT_TRUE(h.Click("PauseButton"));
    const uint64_t loads = h.GetEngine().SceneLoadCount();
    ASSERT_TRUE(h.Click("PauseRestartButton"));
    EXPECT_EQ(h.GetEngine().SceneLoadCount(), loads + 1);
    EXPECT_EQ(Setting::GetCurLvExp(), 0);
}

TEST(MenuPauseCtrlTest, PauseAndGameOverShareOneSoundSwitch) {
    SceneHarness h;
    ASSERT_TRUE(h.Click("PauseButton"));
    const MenuPauseCtrl& pause = *MenuCtrl::Instance->menuPause;
    EXPECT_TRUE(Drawn(pause.soundOnImg));
    ASSERT_TRUE(h.Click("PauseSoundButton"));
    EXPECT_FALSE(AudioCtrl::IsEnableEffect());
    ASSERT_TRUE(h.Click("ResumeButton"));

    h.Board().GameOver();
    h.StepSeconds(1.1f);
    const MenuGameOverCtrl& gameOver = *MenuCtrl::Instance->menuGameOver;
    EXPECT_FALSE(Drawn(gameOver.soundOnImg)) << "the game-over menu reads the same switch";
    EXPECT_TRUE(Drawn(gameOver.soundOffImg));
    ASSERT_TRUE(h.Click("GameOverSoundButton"));
    EXPECT_TRUE(AudioCtrl::IsEnableEffect());
    EXPECT_TRUE(Drawn(gameOver.soundOnImg));

    ASSERT_TRUE(h.Click("RestartButton"));
    h.Step();
    ASSERT_TRUE(h.Click("PauseButton"));
    EXPECT_TRUE(Drawn(MenuCtrl::Instance->menuPause->soundOnImg));
    EXPECT_FALSE(Drawn(MenuCtrl::Instance->menuPause->soundOffImg));
}

// The back key during play: it opens the pause menu only when no overlay is up, and closes it
// only when the tutorial is not over it.
TEST(MenuPauseCtrlBackKey, OpensAndClosesThePauseMenuOnlyWithNothingElseUp) {
    struct Case {
        const char* name;
        std::function<void(SceneHarness&)> open;
        bool pauseUpAfter;
        const char* stillUp;   // the overlay that stays, or nullptr
    };
    const Case cases[] = {
        {"nothing up", [](SceneHarness&) {}, true, nullptr},
        {"pause up", [](SceneHarness& h) { ASSERT_TRUE(h.Click("PauseButton")); }, false, nullptr},
        {"tutorial over the pause menu",
         [](SceneHarness& h) {
             ASSERT_TRUE(h.Click("PauseButton"));
             ASSERT_TRUE(h.Click("TutorialButton"));
         },
         true, "MenuTutorial"},
        {"shop up", [](SceneHarness& h) { ASSERT_TRUE(h.Click("ShopButton")); }, false, "MenuShop"},
        {"level-up up", [](SceneHarness&) { MenuCtrl::Instance->menuCongrats->Show(); }, false, "MenuCongrats"},
        {"continue offer up",
         [](SceneHarness& h) {
             h.SetBoard(TestBoards::LastMoveWithContinue());
             h.Chain({{4, 0}, {4, 1}});
             ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuContinue"); }, 3));
         },
         false, "MenuContinue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneHarness h;
        c.open(h);
        h.StepSeconds(0.6f);
        h.Back();
        h.Step();
        EXPECT_EQ(h.IsActive("MenuPause"), c.pauseUpAfter);
        if (c.stillUp) {
            EXPECT_TRUE(h.IsActive(c.stillUp));
        }
    }
}

// The switch starts from the system's wish, keeps the player's choice, and a merge with reduced
// motion does not bounce but settles in the same frame as one with full motion.
TEST(MenuPauseCtrlTest, TheReduceMotionSwitchStopsTheBounceButNotTheClock) {
    auto framesToSettle = [](bool reduced, float& biggest) {
        SceneHarness h;
        ValueGrid grid = TestBoards::Playable();
        grid[2][2] = grid[2][3] = 8;
        h.SetBoard(grid);
        Setting::SetReduceMotion(reduced);
        h.Chain({{2, 2}, {2, 3}});
        biggest = 0;
        int frames = 0;
        while (h.Board().GetGameState() != GameSate::WaittingInput && frames < 600) {
            biggest = std::max(biggest, h.Board().GetBlock(2, 3)->transform().localScale().x);
            h.Step();
            ++frames;
        }
        return frames;
    };
    float fullBiggest = 0, calmBiggest = 0;
    const int full = framesToSettle(false, fullBiggest);
    const int calm = framesToSettle(true, calmBiggest);
    EXPECT_EQ(calm, full);
    EXPECT_GT(fullBiggest, BattleCtrl::BlockScale);
    EXPECT_FLOAT_EQ(calmBiggest, BattleCtrl::BlockScale);

    SystemMotion::SetWantsReduced(true);
    SceneHarness h;
    ASSERT_TRUE(h.Click("PauseButton"));
    EXPECT_EQ(h.TextOf("ReduceMotionButton"), "REDUCE MOTION: ON") << "the system's wish";
    ASSERT_TRUE(h.Click("ReduceMotionButton"));
    EXPECT_EQ(h.TextOf("ReduceMotionButton"), "REDUCE MOTION: OFF");
    EXPECT_EQ(Setting::GetReduceMotion(), std::optional<bool>(false));
    SystemMotion::SetWantsReduced(std::nullopt);
}

} // namespace

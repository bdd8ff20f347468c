// The pause menu in the real game scene: resume, new game, the tutorial over it, one sound
// switch shared with the game-over menu, and what the back key does while overlays are up.
#include "support/SceneHarness.h"
#include "support/TestBoards.h"

#include "engine/Entity.h"
#include "engine/ui/Graphic.h"
#include "menus/MenuBattleCtrl.h"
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

// A game with a score is not thrown away on one tap: new game asks first, and keep playing
// (or back) leaves the game, the score and the level's progress as they were.
TEST(MenuPauseCtrlTest, NewGameAsksFirstWhenTheGameHasAScore) {
    SceneHarness h;
    ValueGrid grid = TestBoards::Playable();
    grid[1][0] = grid[1][1] = 4;
    h.SetBoard(grid);
    h.Chain({{1, 0}, {1, 1}});
    h.StepSeconds(1.5f);
    ASSERT_GT(MenuCtrl::Instance->menuBattle->GetScoreVal(), 0);
    Setting::SetCurLvExp(40);
    const ValueGrid before = h.Values();
    const uint64_t loads = h.GetEngine().SceneLoadCount();

    ASSERT_TRUE(h.Click("PauseButton"));
    ASSERT_TRUE(h.Click("PauseRestartButton"));
    EXPECT_EQ(h.GetEngine().SceneLoadCount(), loads) << "not at once";
    ASSERT_TRUE(h.IsClickable("KeepPlayingButton"));
    EXPECT_FALSE(h.IsClickable("ResumeButton")) << "the question covers the menu";
    EXPECT_EQ(h.TextOf("NewGameConfirmText"), "Start a new game? This game and this level's progress will be lost.");
    ASSERT_TRUE(h.Click("KeepPlayingButton"));
    EXPECT_FALSE(h.IsActive("NewGameConfirm"));
    EXPECT_TRUE(h.IsActive("MenuPause"));

    ASSERT_TRUE(h.Click("PauseRestartButton"));
    h.Back();
    h.Step();
    EXPECT_FALSE(h.IsActive("NewGameConfirm")) << "back takes the question away";
    EXPECT_TRUE(h.IsActive("MenuPause")) << "one thing a press";
    EXPECT_EQ(h.Values(), before);
    EXPECT_EQ(Setting::GetCurLvExp(), 40);

    ASSERT_TRUE(h.Click("PauseRestartButton"));
    ASSERT_TRUE(h.Click("ConfirmNewGameButton"));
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

// The back key during play closes whatever is on top, one thing a press; only with nothing
// up does it reach the HUD and open the pause menu.
TEST(MenuPauseCtrlBackKey, ClosesWhatIsOnTopAndOpensThePauseMenuOnlyWithNothingUp) {
    struct Case {
        const char* name;
        std::function<void(SceneHarness&)> open;
        bool pauseUpAfter;
        const char* topAfter;   // the overlay on top after the press, or nullptr
    };
    const Case cases[] = {
        {"nothing up", [](SceneHarness&) {}, true, "MenuPause"},
        {"pause up", [](SceneHarness& h) { ASSERT_TRUE(h.Click("PauseButton")); }, false, nullptr},
        {"tutorial over the pause menu",
         [](SceneHarness& h) {
             ASSERT_TRUE(h.Click("PauseButton"));
             ASSERT_TRUE(h.Click("TutorialButton"));
         },
         true, "MenuPause"},
        {"statistics over the pause menu",
         [](SceneHarness& h) {
             ASSERT_TRUE(h.Click("PauseButton"));
             ASSERT_TRUE(h.Click("StatisticsButton"));
         },
         true, "MenuPause"},
        {"shop up", [](SceneHarness& h) { ASSERT_TRUE(h.Click("ShopButton")); }, false, nullptr},
        {"level-up up", [](SceneHarness&) { MenuCtrl::Instance->menuCongrats->Show(); }, false, nullptr},
        // Before its decline control shows, the offer stays: back is no way round its countdown.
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
        EXPECT_EQ(MenuCtrl::Instance->menuPause->IsShowing(), c.pauseUpAfter);
        const MenuBaseCtrl* top = MenuCtrl::Instance->TopOverlay();
        EXPECT_EQ(top ? top->entity().name : std::string("nothing"), c.topAfter ? c.topAfter : "nothing");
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

TEST(MenuPauseCtrlBackKey, TheContinueOffersDeclineAnswersBackOnceItShows) {
    SceneHarness h;
    h.SetBoard(TestBoards::LastMoveWithContinue());
    h.Chain({{4, 0}, {4, 1}});
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("CloseButton"); }, 6));
    h.Back();
    ASSERT_TRUE(h.StepUntil([&] { return h.IsActive("MenuGameOver"); }, 3)) << "declined";
    EXPECT_FALSE(h.IsActive("MenuContinue"));
}

} // namespace

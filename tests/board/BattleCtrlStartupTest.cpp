// The start of a game: a new board, the play count, the video preload, the first-play
// tutorial and the layout of the level bar and the preview block.
#include "support/SceneHarness.h"

#include "engine/Entity.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "profile/Setting.h"
#include "services/AdCtrl.h"
#include "view/BlockCtrl.h"

#include <gtest/gtest.h>

namespace {

// No earlier plays, which is what makes the game treat this start as the very first.
SceneHarness::Options FirstPlay() {
    SceneHarness::Options o;
    o.playCountBefore = 0;
    return o;
}

TEST(BattleCtrlStartupTest, FirstPlayEverOpensTheTutorialOverANewBoard) {
    SceneHarness h(FirstPlay());
    EXPECT_EQ(Setting::GetPlayCount(), 1);
    EXPECT_TRUE(h.IsActive("MenuTutorial"));
    for (const auto& row : h.Values())
        for (int n : row) EXPECT_TRUE(n == 2 || n == 4 || n == 8);
    // The tutorial covers the board: a press there starts no chain.
    h.Press(2, 2);
    // The press lands on the centre of the board, where it would start a chain if the tutorial let
    // it through.
    EXPECT_FALSE(h.Board().IsMouseDown());
    h.Release();
}

// The default harness stands for a player with one earlier play, so this start is the second.
TEST(BattleCtrlStartupTest, LaterPlaysCountOnWithoutTheTutorial) {
    SceneHarness h;
    EXPECT_EQ(Setting::GetPlayCount(), 2);
    EXPECT_FALSE(h.IsActive("MenuTutorial"));
    EXPECT_EQ(h.Board().GetGameState(), GameSate::WaittingInput);
    EXPECT_EQ(h.Board().GetCurGameData(), nullptr);
    EXPECT_FALSE(h.Board().GetPreviewBlock()->entity().activeSelf());
    EXPECT_FALSE(h.Board().GetPreviewBlock()->HasCoin());
}

TEST(BattleCtrlStartupTest, SameSeedDealsTheSameBoard) {
    ValueGrid first;
    {
        SceneHarness h;
        // Copied out before the first harness closes, so the two starts can be compared.
        first = h.Values();
    }
    SceneHarness again;
    EXPECT_EQ(again.Values(), first);
    SceneHarness::Options other;
    // A different seed must deal another board, otherwise a fixed deal would pass the first
    // comparison too.
    other.seed = 2;
    SceneHarness different(std::move(other));
    EXPECT_NE(different.Values(), first);
}

TEST(BattleCtrlStartupTest, AsksForOneVideoWhenNoneIsReady) {
    SceneHarness h;
    ASSERT_NE(AdCtrl::Instance, nullptr);
    // Exactly one request: the start must not ask again while the first is pending.
    EXPECT_EQ(AdCtrl::Instance->LoadRequestCount(), 1);
}

TEST(BattleCtrlStartupTest, LayoutPlacesTheLevelBarAndThePreviewBlockForTheScreen) {
    // A 9:16 screen gives a canvas 1920 units high; a view 20 world units high.
    SceneHarness::Options o;
    // No frame may run before the camera size is set, so that the layout is worked out from the
    // size chosen here in the single step below.
    o.startFrames = 0;
    SceneHarness h(std::move(o));
    Camera::main()->orthographicSize = 10;
    h.Step();

    const RectTransform* bar = h.Find("LvBar")->GetComponent<RectTransform>();
    // 1920 canvas units over 20 world units make 96 to one, so the bar is checked in canvas units
    // and the preview block in world units.
    EXPECT_NEAR(bar->anchoredPosition().y, 848.32f, 1e-3f);
    const Vector3 preview = h.Board().GetPreviewBlock()->transform().position();
    EXPECT_NEAR(preview.y, 8.8558333f, 1e-4f);
    EXPECT_FLOAT_EQ(preview.x, 0);
    EXPECT_FLOAT_EQ(h.Board().GetPreviewBlock()->transform().localScale().x, BattleCtrl::PreviewBlockScale);
}

TEST(BattleCtrlStartupTest, EveryCellCentreMapsBackToItsCell) {
    SceneHarness h;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            // The pointer only moves and nothing is pressed, so no chain starts while all 25 cells
            // go from cell to screen point and back.
            h.MoveTo(h.CellScreenPoint(r, c));
            EXPECT_EQ(h.Board().GetBlockCoorAtTouchPos(), BlockCoor(r, c));
            EXPECT_EQ(h.Board().GetBlock(r, c)->transform().localPosition(), BattleCtrl::GetBlockPos(r, c));
        }
    }
}

} // namespace

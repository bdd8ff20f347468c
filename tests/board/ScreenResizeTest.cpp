// A resized window runs the start-up layout again instead of stretching the picture.
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneHarness.h"
#include "view/BlockCtrl.h"
#include <gtest/gtest.h>

TEST(ScreenResizeTest, ATallerWindowRefitsCameraCanvasLevelBarAndPreview) {
    SceneHarness h;
    const RectTransform* bar = h.Find("LvBar")->GetComponent<RectTransform>();
    const ValueGrid before = h.Values();

    Screen::SetSize(540, 1170);   // 9:19.5, a modern phone
    h.Step();

    // 14.4 world units across: half the height is 1170 * 14.4 / 540 / 2.
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 15.6f);
    // The HUD is a 9:16 column in the middle of the taller screen, so the level bar and the
    // preview block sit where a 9:16 screen has them.
    const float H = 1920, V = 25.6f;
    const float barY = H * 0.9f / V + (H * 13.79f / V) * 0.5f + 100;
    EXPECT_NEAR(bar->anchoredPosition().y, barY, 1e-2f);
    const float u = V * barY / H, t = V * 0.5f + V * -58 / H;
    EXPECT_NEAR(h.Board().GetPreviewBlock()->transform().position().y, u + (t - u) * 0.5f - V * 25 / H, 1e-3f);

    // A cell is still where a finger finds it, and the game is untouched.
    const Vector2 p = h.CellScreenPoint(2, 2);
    EXPECT_NEAR(p.x, 270, 1);
    EXPECT_EQ(h.Values(), before);
}

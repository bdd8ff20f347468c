// The coin marker sits in its block's local space, so it scales with the block.
#include "view/ViewSceneFixture.h"

#include "view/CoinCtrl.h"

namespace {

// Shrinks and moves a pooled block to the preview position, adds a coin, and checks that the
// marker keeps its own local scale while its world place and size follow the block.
class CoinCtrlTest : public ViewSceneFixture {
protected:
    void SetUp() override { BuildScene(); }
};

TEST_F(CoinCtrlTest, MarkerOnTheSmallPreviewBlockScalesWithIt) {
    BlockCtrl* preview = TakeBlock(0, 0, 8);
    preview->transform().SetLocalPosition({0, BoardConst::PreviewBlockPosY, 0});
    preview->transform().SetLocalScale({BoardConst::PreviewBlockScale, BoardConst::PreviewBlockScale, 0});
    preview->AddCoin();
    const CoinCtrl* marker = preview->GetCoinMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform().localScale(), (Vector3{CoinCtrl::CoinScale, CoinCtrl::CoinScale, 0}));
    const Vector3 world = marker->transform().position();
    EXPECT_NEAR(world.x, BoardPos.x, 1e-5f);
    // The marker's offset shrinks with the block, so CoinPosY is multiplied by the preview scale;
    // PreviewBlockPosY counts in full because the container above the block is unscaled.
    EXPECT_NEAR(world.y, BoardPos.y + BoardConst::PreviewBlockPosY + CoinCtrl::CoinPosY * BoardConst::PreviewBlockScale,
                1e-5f);
    EXPECT_NEAR(marker->transform().lossyScale().x, BoardConst::PreviewBlockScale, 1e-5f);
}

}  // namespace

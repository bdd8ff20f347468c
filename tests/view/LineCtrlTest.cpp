// Link lines: points in world space, one flat colour, drawn on the line layer.
#include "view/ViewSceneFixture.h"

#include "engine/render/LineRenderer.h"
#include "view/LineCtrl.h"
#include "view/SortingLayer.h"

#include <array>

namespace {

// Joins two neighbouring blocks with a pooled line and checks that the nodes and colour given to
// the line controller reach its renderer unchanged, with the ends on the block centres.
class LineCtrlTest : public ViewSceneFixture {
protected:
    void SetUp() override { BuildScene(); }
};

TEST_F(LineCtrlTest, LineBetweenRowNeighboursIsHorizontalAndOneCellLong) {
    BlockCtrl* a = TakeBlock(2, 1, 4);
    BlockCtrl* b = TakeBlock(2, 2, 4);
    Entity* lineEntity = PoolCtrl::Instance->GetObject(EntityType::Line);
    lineEntity->transform().SetParent(&boardContainer->transform(), true);
    auto* line = lineEntity->GetComponent<LineCtrl>();
    // Nodes are world points, so BoardPos is added to each cell's local place; the sum matches the
    // blocks' world positions because the container is moved but not scaled.
    const std::array<Vector3, 2> nodes{BoardPos + BoardRules::GetBlockPos(2, 1), BoardPos + BoardRules::GetBlockPos(2, 2)};
    line->SetNodes(nodes);
    line->SetColor(a->GetColor());

    const LineRenderer* renderer = line->GetLineRenderer();
    ASSERT_EQ(renderer->positions.size(), 2u);
    EXPECT_EQ(renderer->positions[0], a->transform().position());
    EXPECT_EQ(renderer->positions[1], b->transform().position());
    EXPECT_FLOAT_EQ(renderer->positions[0].y, renderer->positions[1].y);
    // Columns 1 and 2 are one step apart, so the length is a single cell width.
    EXPECT_FLOAT_EQ(renderer->positions[1].x - renderer->positions[0].x, BoardConst::BlockWidth);
    EXPECT_EQ(renderer->startColor, a->GetColor());
    EXPECT_EQ(renderer->endColor, a->GetColor());
    EXPECT_EQ(renderer->sortingLayer, SortingLayer::BlockLine);
}

}  // namespace

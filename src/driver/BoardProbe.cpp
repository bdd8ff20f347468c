/*
 * Projects a cell's world position through the main camera; without a board or a camera the lookup
 * fails and leaves the out point untouched.
 */
#include "driver/BoardProbe.h"
#include "board/BattleCtrl.h"
#include "engine/render/Camera.h"

namespace BoardProbe {
bool HasBoard() { return BattleCtrl::Instance != nullptr; }

bool CellScreenPoint(int row, int col, Vector2& out) {
    const BattleCtrl* battle = BattleCtrl::Instance;
    const Camera* camera = Camera::main();
    if (!battle || !camera) return false;
    const Vector3 s = camera->WorldToScreenPoint(battle->GetCellWorldPos(row, col));
    out = {s.x, s.y};
    return true;
}
}

// What the drivers need to know about the board in the scene: where cells are on the screen
// and what they hold.
#pragma once
#include "engine/Math.h"

namespace BoardProbe {
// Screen point (pixels, origin bottom-left) of the centre of a board cell; false without a board.
bool CellScreenPoint(int row, int col, Vector2& out);
// The game scene's board exists.
bool HasBoard();
}

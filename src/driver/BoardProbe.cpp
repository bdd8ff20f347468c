#include "driver/BoardProbe.h"

namespace BoardProbe {
bool CellScreenPoint(int row, int col, Vector2& out) {
    (void)row; (void)col; (void)out;
    return false;   // filled in when the board controller lands
}
}

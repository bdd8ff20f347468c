// The tints of one block number: its upper and its lower face.
#pragma once
#include "engine/Math.h"

struct BlockColor {
    Color blockColorAbove = Color::White();
    Color blockColorBelow = Color::White();
};

// The board's turn state. The values are stored, so they never change.
#pragma once
#include <cstdint>
#include <string>

enum class GameSate : int32_t {
    WaittingInput = 0,    // settled, reading chain input
    ProcessingInput = 1,  // a merge, shift and refill is running
    UsingItem = 2,        // an item is selected or being applied
    Pause = 3,            // kept for the stored values; nothing enters it
    GameOver = 4,         // no move left
};

// The state's name, or its number for a value outside the enumeration.
std::string ToString(GameSate state);

// The booster items. The values are stored, so they never change.
#pragma once
#include <cstdint>
#include <string>

enum class Item : int32_t {
    Null = 0,
    DoubleBlockVal = 1,
    DestoryBlock = 2,
    Undo = 3,
};

// The item's name as written above ("DestoryBlock"), or its number for a value outside the
// enumeration, so a log line about a bad item still says which one.
std::string ToString(Item item);

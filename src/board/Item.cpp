/*
 * Turns an item into its enumerator's spelling; a value matching no case leaves the switch and
 * prints as digits.
 */
#include "board/Item.h"

std::string ToString(Item item) {
    switch (item) {
    case Item::Null: return "Null";
    case Item::DoubleBlockVal: return "DoubleBlockVal";
    case Item::DestoryBlock: return "DestoryBlock";
    case Item::Undo: return "Undo";
    }
    return std::to_string(static_cast<int32_t>(item));
}

// The world's drawing layers, bottom to top. Sprites and lines draw by layer, then by order.
// Lines sit above the block faces but below the digits, so a chain never hides a number.
#pragma once
#include <string_view>

namespace SortingLayer {

inline constexpr int Default = 0;
inline constexpr int Board = 1;             // the board's mask (background) and border
inline constexpr int Block = 2;             // block faces and ring (order 0 below, 1 above, 2 ring)
inline constexpr int BlockLine = 3;         // link lines of the chain
inline constexpr int BlockDigit = 4;        // digits of a block's number
inline constexpr int BlockCoin = 5;         // coin marker on a block
inline constexpr int BulletBlockDigit = 6;  // digits of a block sliding over the others
inline constexpr int Cursor = 7;            // the keyboard and gamepad cursor's ring

// The layer of a name used by the game ("BlockDigit", ...); Default for a name it doesn't know.
constexpr int FromName(std::string_view name) {
    if (name == "Board") return Board;
    if (name == "Block") return Block;
    if (name == "BlockLine") return BlockLine;
    if (name == "BlockDigit") return BlockDigit;
    if (name == "BlockCoin") return BlockCoin;
    if (name == "BulletBlockDigit") return BulletBlockDigit;
    return Default;
}

}  // namespace SortingLayer

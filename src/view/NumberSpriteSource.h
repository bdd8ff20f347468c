// The table of digit pictures that spells a block's number: "0"-"9", "+", then the suffix
// letters of abbreviated numbers ("K", "M", "B", "T", "P", "E").
#pragma once
#include <vector>

struct Sprite;

class NumberSpriteSource {
public:
    static constexpr int PlusCode = 10;
    static constexpr int KiloCode = 11;
    static constexpr int MinCount = 12;

    std::vector<Sprite*> sprites;

    int Count() const { return static_cast<int>(sprites.size()); }
    // The picture at that index, nullptr outside the table.
    Sprite* Get(int value) const;
    // The index of a character: digits by value, "+" 10, "K" 11, "M" 12 ... "E" 16; -1 for a
    // character without a picture.
    static int CharCode(char c);
    // The table made of the art's digit sprites (ArtNames::Digit), in code order.
    static NumberSpriteSource FromArt();
};

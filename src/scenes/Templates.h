// Factories of the pooled entity kinds: each call builds a fresh entity tree, inactive parts
// wired, ready for a pool to copy. Sprites come from the art registry (ArtNames).
//
//   Block   upper face child ("Above"), lower face, ring; BlockCtrl, NumberCtrl, PoolEntityCtrl
//   Digit   one SpriteRenderer on layer BlockDigit
//   Line    LineRenderer on layer BlockLine (LineCtrl)
//   Coin    the board marker, SpriteRenderer on layer BlockCoin (CoinCtrl)
//   CoinUI  a HUD image of a coin with its RectTransform
#pragma once
#include <functional>

class Entity;
class NumberSpriteSource;

class Templates {
public:
    static constexpr float DigitRowY = 0.0f;        // the number sits on the block's centre
    static constexpr float DigitRowOffsetX = 0.0f;
    static constexpr float LineWidth = 0.28f;
    static constexpr float CoinUISize = 96.0f;      // HUD units

    static Entity* Block();
    static Entity* Digit();
    static Entity* Line();
    static Entity* Coin();
    static Entity* CoinUI();

    // The digit picture table shared by every block.
    static const NumberSpriteSource& DigitSource();
};

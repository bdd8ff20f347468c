// The coin marker shown on a block that carries a coin.
#pragma once
#include "engine/Component.h"

class CoinCtrl : public Component {
public:
    static constexpr float CoinScale = 1.0f;
    static constexpr float CoinPosY = -0.8f;

    // Places the marker on the block it is attached under.
    void Reset();
};

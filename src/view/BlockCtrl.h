// The view of one block (board blocks and the preview block): its number in digit sprites,
// the colour pair of that number in the current theme, the ring on large numbers, the coin
// marker, the appear animation and the flight of a collected coin to the HUD's coin counter.
#pragma once
#include "board/BlockData.h"
#include "engine/Component.h"
#include "engine/Math.h"

class CoinCtrl;
class NumberCtrl;
class SpriteRenderer;

class BlockCtrl : public Component {
public:
    // How a block in the chain being dragged is marked: every chain block, and apart from
    // them the last one, which takes the merge.
    enum class ChainMark { None, Chained, Target };
    static constexpr float TargetPulseScale = 1.06f;
    static constexpr float TargetPulseSeconds = 0.45f;

    static constexpr float AppearAnimZoomOutDuration = 0.2f;
    static constexpr float CollectCoinAnimSpeed = 1800.0f;   // HUD units per second
    // The speed coins fly at; tests slow it to keep coins in the air past a move's settle,
    // which the portrait column's short way to the counter never does at full speed.
    static inline float collectCoinSpeed = CollectCoinAnimSpeed;
    static constexpr float ReducedCoinFlightSeconds = 0.15f;  // the longest flight with reduced motion
    static constexpr float CoinUIScale = 1.0f;
    static constexpr int ThresholdNumberToShowCircle = 1024;
    static constexpr float RingAlpha = 0.45f;

    // Block template configuration.
    SpriteRenderer* spriteRendererAbove = nullptr;    // on a child entity of its own
    SpriteRenderer* spriteRendererBelow = nullptr;
    SpriteRenderer* spriteRendererCircle = nullptr;
    SpriteRenderer* spriteRendererChainMark = nullptr;   // on a child entity of its own, hidden
    NumberCtrl* numberCtrl = nullptr;                 // found on the same entity on Awake
    float ringInside = 0;   // the ring's inside around the block's centre: a number it rings stays in it

    int curNumber() const { return curNumber_; }
    bool HasCoin() const { return hasCoin; }

    void SetNumber(int num);
    void SetData(BlockData data);
    void PlayAppearAnim();
    void AddCoin();
    void ReleaseCoin();
    void Reset();
    void PlayCollectCoinAnim();
    Color GetColor() const;
    void SetChainMark(ChainMark mark);
    ChainMark GetChainMark() const { return chainMark; }

    // The visible coin marker under this block, or nullptr.
    CoinCtrl* GetCoinMarker() const;
    // The colour pair a number takes among `pairCount` pairs: (log2(num) - 1) mod pairCount.
    static int GetColorIndex(int num, int pairCount);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ApplyThemeSprites();
    void DetachAndReleaseCoin(CoinCtrl* coin);
    void LaunchCoinUI(Vector3 markerWorldPos);

    int curNumber_ = 0;
    bool hasCoin = false;
    ChainMark chainMark = ChainMark::None;
};

// The board's tuning values: grid size, cell geometry, rest scales, animation durations and the
// numbers behind the value rules. BattleCtrl and the pure rules read them from here.
#pragma once

struct BoardConst {
    static constexpr int ColNum = 5;
    static constexpr int RowNum = 5;

    // Geometry in world units, single precision as the layout is computed.
    static constexpr float BoardWidth = 13.1f;
    static constexpr float BlockWidth = BoardWidth / ColNum;   // 2.6200001f
    static constexpr float BoardOffset = -2 * BlockWidth;       // -5.24: centre cell at 0
    static constexpr float HalfBlockWidth = BlockWidth / 2;     // 1.31
    static constexpr float BlockScale = 1.052f;
    static constexpr float PreviewBlockPosY = 11.0f;
    static constexpr float PreviewBlockScale = 0.7f;

    // Seconds of game time.
    static constexpr float ShiftDuration = 0.3f;
    static constexpr float MergeDuration = 0.3f;
    static constexpr float UndoScaleDuration = 0.3f;
    static constexpr float BlockScaleRate = 1.3f;
    static constexpr float BlockScaleDuration = 0.1f;

    // New blocks are 2^k with k drawn from [NewBlockMinExp, NewBlockMaxExp].
    static constexpr int NewBlockMinExp = 1;
    static constexpr int NewBlockMaxExp = 3;
    // A coin comes with a draw from [0, 1] strictly above this.
    static constexpr float CoinThreshold = 0.95f;

    // The continue needs some number on this many blocks; its stacks hold 2 to 5 blocks.
    static constexpr int MinSameNumberToContinue = 3;
    static constexpr int MinStackSize = 2;
    static constexpr int MaxStackSize = 5;

    // The largest power of two a 32-bit number holds; merges and doubles stop there.
    static constexpr int MaxBlockNumber = 1 << 30;
};

// A game as its seed, the rules it was played by and the player's actions: each chain (its
// cells in order), each item use (which item, which cell), each undo and the continue taken.
// Cells are kept flat, side by side for every chain, so a long game grows two vectors only.
#pragma once
#include "board/BlockCoor.h"
#include "board/BoardConst.h"

#include <cstdint>
#include <span>
#include <vector>

struct ReplayAction {
    enum class Kind : uint8_t { Chain, Double, Destroy, Undo, Continue };
    Kind kind = Kind::Chain;
    uint32_t firstCell = 0;   // index into Replay::cells (chains, double, destroy)
    uint8_t cellCount = 0;    // a chain's length; 1 for an item on a cell; 0 otherwise
};

class Replay {
public:
    // The board's rules, as a number a replay carries. Raise it with every change to the rules
    // that plays a recorded game differently (the golden replays in tests/replay fail then):
    // a replay of other rules is refused with a message rather than played wrongly.
    static constexpr uint8_t CurrentRules = 1;
    // A board cell as one number, row * 5 + column.
    static constexpr uint8_t CellIndex(BlockCoor c) { return static_cast<uint8_t>(c.row() * BoardConst::ColNum + c.col()); }
    static constexpr BlockCoor CellCoor(uint8_t i) { return {i / BoardConst::ColNum, i % BoardConst::ColNum}; }

    uint64_t seed = 0;
    uint8_t rules = CurrentRules;
    std::vector<ReplayAction> actions;
    std::vector<uint8_t> cells;

    void Clear(uint64_t newSeed) {
        seed = newSeed;
        rules = CurrentRules;
        actions.clear();
        cells.clear();
    }
    void AddChain(std::span<const BlockCoor> chain);
    void AddItem(ReplayAction::Kind kind, BlockCoor cell);   // Double or Destroy
    void Add(ReplayAction::Kind kind);                       // Undo or Continue
    std::span<const uint8_t> CellsOf(const ReplayAction& a) const { return {cells.data() + a.firstCell, a.cellCount}; }
    bool operator==(const Replay& other) const;
};

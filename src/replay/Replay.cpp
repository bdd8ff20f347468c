/*
 * Appends the player's actions to a replay and compares two replays. Each action points at a run
 * in the shared flat `cells`, so an action and its cells must be appended together.
 */
#include "replay/Replay.h"

#include <cassert>

void Replay::AddChain(std::span<const BlockCoor> chain) {
    assert(chain.size() >= 2 && chain.size() <= BoardConst::RowNum * BoardConst::ColNum);
    // Pushed before the cells, while cells.size() is still the index its first cell will get: 3
    // after a single three-cell chain.
    actions.push_back({ReplayAction::Kind::Chain, static_cast<uint32_t>(cells.size()), static_cast<uint8_t>(chain.size())});
    for (const BlockCoor c : chain) cells.push_back(CellIndex(c));
}

void Replay::AddItem(ReplayAction::Kind kind, BlockCoor cell) {
    assert(kind == ReplayAction::Kind::Double || kind == ReplayAction::Kind::Destroy);
    actions.push_back({kind, static_cast<uint32_t>(cells.size()), 1});
    cells.push_back(CellIndex(cell));
}

void Replay::Add(ReplayAction::Kind kind) {
    assert(kind == ReplayAction::Kind::Undo || kind == ReplayAction::Kind::Continue);
    actions.push_back({kind, 0, 0});
}

bool Replay::operator==(const Replay& other) const {
    if (seed != other.seed || rules != other.rules || actions.size() != other.actions.size()) return false;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ReplayAction& a = actions[i];
        const ReplayAction& b = other.actions[i];
        // firstCell is not compared; the equal counts checked here keep cb[k] within its run.
        if (a.kind != b.kind || a.cellCount != b.cellCount) return false;
        const auto ca = CellsOf(a);
        const auto cb = other.CellsOf(b);
        for (std::size_t k = 0; k < ca.size(); ++k)
            if (ca[k] != cb[k]) return false;
    }
    return true;
}

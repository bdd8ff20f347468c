// A game played by the board's pure rules alone, action by action, with the draws the board
// makes: the same seed streams per move, the same refill order, the same score and the same
// undo history. It says when an action is not one the board would take, and it is what
// --verify, a restored game's replay check and the golden replays run on.
#pragma once
#include "board/BoardRules.h"
#include "replay/Replay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ReplayGame {
public:
    explicit ReplayGame(uint64_t seed);

    // Plays one action; on an action the board would not take, false with the reason.
    bool Apply(const Replay& replay, const ReplayAction& action, std::string& error);

    const DataGrid& Board() const { return board; }
    int64_t Score() const { return score; }
    int Moves() const { return moves; }              // chains merged, as --games counts them
    int BiggestBlock() const { return biggestBlock; }
    uint32_t MoveNumber() const { return moveNumber; }
    bool IsOver() const { return over; }
    bool DidUseContinue() const { return didUseContinue; }
    int ItemsUsed() const { return itemsUsed; }

    // The board as 16 hex digits: FNV-1a over each cell's number and coin, row-major.
    static std::string BoardHash(const DataGrid& board);

private:
    bool ApplyChain(const Replay& replay, const ReplayAction& action, std::string& error);
    void Refill();
    void Note(int number);
    void BeginMove();

    uint64_t seed;
    DataGrid board{};
    RandomStream draws;
    uint32_t moveNumber = 0;
    int64_t score = 0;
    int moves = 0;
    int biggestBlock = 0;
    int itemsUsed = 0;
    bool over = false;
    bool didUseContinue = false;
    struct Snapshot { DataGrid board; uint32_t moveNumber; };
    std::vector<Snapshot> history;
};

// A whole replay checked from start to end.
struct ReplayVerdict {
    bool valid = false;
    std::string error;   // when not valid
    int64_t score = 0;
    int moves = 0;
    int biggestBlock = 0;
    int rules = 0;
    std::string boardHash;
    // The one JSON line --verify prints.
    std::string ToJson() const;
};

class ReplayCheck {
public:
    // Decodes `text` (a code, or a link ending in "#r=CODE") and plays it through.
    static ReplayVerdict Verify(std::string_view text);
    static ReplayVerdict Play(const Replay& replay);
    // The game at the replay's end, or nullopt with the action that is not legal in `error`.
    static std::optional<ReplayGame> Run(const Replay& replay, std::string& error);
};

// The unfinished game as a JSON record: what is kept when the app goes to the background and
// what a start rebuilds from. Member order is part of the format:
//   {"score":S,"itemPrice":P,"didUseContinue":false,
//    "blocks":[{"row":0,"col":0,"hasCoin":false,"curNumber":2}, ...],
//    "seed":"0123456789abcdef","moveNumber":N,"replay":"CODE"}
// The last three keys are the game's own draws and its replay so far; a record without them
// (written before they existed) is still a game, one with no replay.
// Reading checks everything, since the text comes from a store anyone can edit.
#pragma once
#include "board/BoardRules.h"
#include "os/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class SavedGameRecord {
public:
    struct Contents {
        int64_t score = 0;
        int itemPrice = 0;
        bool didUseContinue = false;
        DataGrid blocks{};   // every cell filled
        // The game's seed and move number, with the replay code; none of them when absent.
        std::optional<uint64_t> seed;
        uint32_t moveNumber = 0;
        std::string replay;
        // Why the record's seed, move number or replay were not taken (the board still is).
        std::string replayProblem;
    };

    // One block object per non-empty cell, row-major from the bottom-left.
    static Json Build(int64_t score, int itemPrice, bool didUseContinue, const DataGrid& blocks);
    static std::string Write(const Json& record) { return record.dump(); }
    // The same text as Write(Build(...)), written straight into `out` (its old contents
    // replaced): a buffer kept from move to move is reused, and no JSON tree is made.
    static void WriteText(const Contents& record, std::string& out);

    // A usable record: exactly 25 blocks on distinct cells in range, numbers that are powers
    // of two from 2 up, boolean flags, an integer score >= 0 and an item price >= 1. Anything
    // else gives nullopt and says why in `problem`.
    static std::optional<Contents> Read(std::string_view text, std::string& problem);
    static std::optional<Contents> FromJson(const Json& record, std::string& problem);
};

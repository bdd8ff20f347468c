// The unfinished game as a JSON record: what is kept when the app goes to the background and
// what a start rebuilds from. Member order is part of the format:
//   {"score":S,"itemPrice":P,"didUseContinue":false,
//    "blocks":[{"row":0,"col":0,"hasCoin":false,"curNumber":2}, ...]}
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

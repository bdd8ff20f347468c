/*
 * Appends the board's saved-game record to a text file, one line whenever it differs from the last
 * one written. Note compares the record with the copy kept in `last`, so a call on an unchanged
 * board writes nothing.
 */
#include "app/SettledTrace.h"

#include "board/BattleCtrl.h"

#include <cstdlib>

namespace {
bool Same(const SavedGameRecord::Contents& a, const SavedGameRecord::Contents& b) {
    return a.score == b.score && a.itemPrice == b.itemPrice && a.didUseContinue == b.didUseContinue && a.blocks == b.blocks;
}
}

std::unique_ptr<SettledTrace> SettledTrace::FromEnvironment() {
    const char* path = std::getenv("TESSAVOY_SETTLED_TRACE");
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return nullptr;
    return std::unique_ptr<SettledTrace>(new SettledTrace(file));
}

SettledTrace::~SettledTrace() { std::fclose(file); }

void SettledTrace::Note() {
    const BattleCtrl* board = BattleCtrl::Instance;
    if (!board) return;
    const SavedGameRecord::Contents* now = board->GetCurGameData();
    // An empty `last` can mean nothing written yet or an empty line written; `noted` tells the two
    // apart, so the first call that finds a board writes a line.
    if (noted && (now ? last && Same(*now, *last) : !last)) return;
    noted = true;
    if (now) {
        last = *now;
        const std::string line = SavedGameRecord::Write(SavedGameRecord::Build(now->score, now->itemPrice, now->didUseContinue, now->blocks));
        std::fprintf(file, "%s\n", line.c_str());
    } else {
        last.reset();
        std::fputs("\n", file);
    }
    std::fflush(file);
}

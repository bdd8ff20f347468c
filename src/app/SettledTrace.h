// For the kill test: with TESSAVOY_SETTLED_TRACE=FILE, one line per change of the board's
// in-memory saved-game record (the last settled board) is appended to FILE and flushed, an
// empty line when there is none (a new game before its first move, or a game that is over).
// The kill test compares what the store kept with the last of these lines.
#pragma once
#include "board/SavedGameRecord.h"

#include <cstdio>
#include <memory>
#include <optional>

class SettledTrace {
public:
    // nullptr unless the variable names a file that can be opened.
    static std::unique_ptr<SettledTrace> FromEnvironment();
    ~SettledTrace();
    // After each frame.
    void Note();

private:
    explicit SettledTrace(std::FILE* file) : file(file) {}
    std::FILE* file;
    bool noted = false;
    std::optional<SavedGameRecord::Contents> last;
};

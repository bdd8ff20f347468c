// A test that cannot make its real check here (no ordinary user to drop to, no namespace, no
// browser) says what it did not check. A developer's partial run skips it; the suite's own run
// (tools/test sets TESSAVOY_NO_SKIP) fails it with the reason, so that a machine that cannot
// run a check never passes it quietly.
//
//   if (result == CannotDropPrivileges) return CannotRun("a read-only file as an ordinary user");
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline bool SkipsAreFailures() {
    const char* noSkip = std::getenv("TESSAVOY_NO_SKIP");
    return noSkip && *noSkip && std::string(noSkip) != "0";
}

// Records the skip or the failure; the caller returns right after.
inline void CannotRun(const std::string& notChecked) {
    if (SkipsAreFailures()) {
        ADD_FAILURE() << "cannot run here, so not checked: " << notChecked
                      << " (TESSAVOY_NO_SKIP is set: the suite runs every real check)";
        return;
    }
    GTEST_SKIP() << "not checked: " << notChecked;
}

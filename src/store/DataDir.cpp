// The data directory from the environment; the only place the game reads it.
#include "store/DataDir.h"

#include <cstdlib>

namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

} // namespace

std::filesystem::path DataDirFor(const char* xdgDataHome, const char* home) {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and is to be ignored.
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "tessavoy";
    }
    if (IsSet(home)) return std::filesystem::path(home) / ".local" / "share" / "tessavoy";
    return std::filesystem::path(".") / "tessavoy-data";
}

std::filesystem::path DefaultDataDir() {
    return DataDirFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

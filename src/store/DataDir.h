// Where the game keeps its preference store and settings when no --data-dir is given.
#pragma once
#include <filesystem>

// $XDG_DATA_HOME/tessavoy, else $HOME/.local/share/tessavoy, else ./tessavoy-data.
std::filesystem::path DefaultDataDir();
// The same choice from given values (nullptr or empty = unset); DefaultDataDir reads the
// environment and passes it here.
std::filesystem::path DataDirFor(const char* xdgDataHome, const char* home);

// Where the game's read-only files (fonts) are: an override, the installed data folder beside
// the program, or the build and source trees.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace AssetDir {
// Name of the environment variable that overrides the search.
inline constexpr const char* EnvOverride = "TESSAVOY_ASSET_DIR";

// The folders to try, in order, for a program living in `programDir`. With an override only
// that folder is tried, so a wrong override is an error instead of a silent fallback.
std::vector<std::filesystem::path> Candidates(const std::filesystem::path& programDir, const char* overrideDir);

// The first candidate holding `probeFile`; empty when none does. `tried` lists what was looked at.
std::filesystem::path Find(const std::string& probeFile, std::string* tried = nullptr);
}

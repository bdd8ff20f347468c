/*
 * Builds an ordered list of folders that may hold the game's files and returns the first one
 * containing a given probe file. Find takes the program's folder from SDL and the override from
 * the environment; Candidates turns both into paths without looking at the disk.
 */
#include "platform/sdl/AssetDir.h"
#include <SDL.h>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

std::vector<fs::path> AssetDir::Candidates(const fs::path& programDir, const char* overrideDir) {
    // An override set to an empty string counts as unset.
    if (overrideDir && *overrideDir) return {fs::path(overrideDir)};
    std::vector<fs::path> out;
    if (!programDir.empty()) {
        // Installed: <prefix>/bin/tessavoy (or <prefix>/games/tessavoy, as the Debian package has it)
        // reads <prefix>/share/tessavoy, wherever the prefix went.
#ifdef TESSAVOY_INSTALLED_ASSETS
        out.push_back((programDir / TESSAVOY_INSTALLED_ASSETS).lexically_normal());
#endif
        // Build trees inside or beside the source tree.
        for (const char* rel : {"../assets", "assets", "../../assets"}) out.push_back((programDir / rel).lexically_normal());
    }
#ifdef TESSAVOY_SOURCE_ASSETS
    out.emplace_back(TESSAVOY_SOURCE_ASSETS);
#endif
    return out;
}

fs::path AssetDir::Find(const std::string& probeFile, std::string* tried) {
    fs::path programDir;
    // SDL may return null here; programDir then stays empty and the folders relative to it are
    // left out.
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    std::error_code ec;
    for (const fs::path& c : Candidates(programDir, std::getenv(EnvOverride))) {
        // With the error code, a folder that cannot be examined counts as a miss instead of
        // throwing.
        if (fs::exists(c / probeFile, ec)) return c;
        if (tried) *tried += (tried->empty() ? "" : ", ") + c.string();
    }
    return {};
}

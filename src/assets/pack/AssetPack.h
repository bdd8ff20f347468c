// The made assets in one file: every sprite's pixels and settings, and every synthesised
// sound. Written once (at build time, or into the user's cache on a first start) and read at
// later starts instead of drawing and synthesising again. A file is trusted only whole: its
// magic, format, key (the game's version and what made the assets) and checksum must match,
// and every length must fit; anything else reads as no pack, so the caller makes them afresh.
#pragma once
#include "assets/sound/SoundClip.h"
#include "engine/render/Sprite.h"
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AssetPack {

struct Contents {
    std::vector<Sprite> sprites;
    std::vector<SoundClip> clips;
};

// The file's bytes for these assets, under `key`.
std::string Encode(std::string_view key, const std::vector<const Sprite*>& sprites, const std::vector<SoundClip>& clips);
// The assets in `bytes`, or nothing with `why` saying what did not match.
std::optional<Contents> Decode(std::string_view key, std::string_view bytes, std::string& why);

// The same through a file; Write replaces it whole or not at all.
bool Write(const std::filesystem::path& file, std::string_view key, const std::vector<const Sprite*>& sprites,
           const std::vector<SoundClip>& clips, std::string& error);
std::optional<Contents> Read(const std::filesystem::path& file, std::string_view key, std::string& why);

// The user's cache folder for the game: $XDG_CACHE_HOME/tessavoy, else ~/.cache/tessavoy;
// empty when neither can be told (then nothing is cached).
std::filesystem::path CacheDirFor(const char* xdgCacheHome, const char* home);

}  // namespace AssetPack

// The made assets of a window's start (the art, the digit glyphs, the sounds): read from an
// asset pack made before, else made here and packed into the user's cache for the next start.
// The pack installed beside the fonts comes first; a pack that is missing, from another build
// or damaged is never trusted: the assets are made again and the cache rewritten.
#pragma once
#include "assets/sound/SoundClip.h"
#include <filesystem>
#include <string>
#include <vector>

class SdlFonts;

namespace SdlAssets {
inline constexpr const char* PackFile = "assets.pack";

// This build's key for its packs.
std::string Key();
// The pack the build made, installed beside the fonts; empty when there is none.
std::filesystem::path InstalledPack();
// Where a windowed game keeps the pack it made: $XDG_CACHE_HOME/tessavoy/assets-<key>.pack;
// empty when there is no cache folder.
std::filesystem::path CachedPack();

// Registers the sprites of the first pack that reads whole (`installed`, then `cached`) and
// hands over its sounds. False when none did; the log says why for a pack that was there.
bool Read(const std::filesystem::path& installed, const std::filesystem::path& cached, std::vector<SoundClip>& clips);
// Draws the art and the digit glyphs into the sprites registry.
void MakeSprites(SdlFonts& fonts);
// Writes every registered sprite and `clips` into `file`, for the next start.
void Write(const std::filesystem::path& file, const std::vector<SoundClip>& clips);
// The same, false with `error` when the file could not be written.
bool WriteOrFail(const std::filesystem::path& file, const std::vector<SoundClip>& clips, std::string& error);
}  // namespace SdlAssets

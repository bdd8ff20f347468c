/*
 * Moves sprites and sounds between the asset pack files and memory. Read fills the sprite registry
 * from a pack; when it returns false, MakeSprites can fill the registry instead and Write can
 * store the result. The pack format itself is handled by AssetPack, and sounds travel through the
 * caller's vector, not a registry.
 */
#include "platform/sdl/SdlAssets.h"
#include "AssetKey.h"
#include "assets/art/ProceduralArt.h"
#include "assets/pack/AssetPack.h"
#include "engine/render/Sprite.h"
#include "os/Log.h"
#include "platform/sdl/AssetDir.h"
#include "platform/sdl/SdlFonts.h"
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

std::string SdlAssets::Key() { return TESSAVOY_ASSET_KEY; }

fs::path SdlAssets::InstalledPack() {
    const fs::path dir = AssetDir::Find(PackFile);
    return dir.empty() ? fs::path() : dir / PackFile;
}

fs::path SdlAssets::CachedPack() {
    const fs::path dir = AssetPack::CacheDirFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    if (dir.empty()) return {};
    // The key is part of the file name, so builds with different keys keep separate cache files.
    return dir / ("assets-" + Key() + ".pack");
}

bool SdlAssets::Read(const fs::path& installed, const fs::path& cached, std::vector<SoundClip>& clips) {
    for (const fs::path& file : {installed, cached}) {
        if (file.empty()) continue;
        std::error_code ec;
        if (!fs::exists(file, ec)) continue;
        std::string why;
        auto pack = AssetPack::Read(file, Key(), why);
        // A rejected pack does not end the search: the next path is still tried. Sprites are
        // registered only after a pack was read successfully, so a rejected one adds nothing and
        // leaves clips alone.
        if (!pack) {
            Log::Warning("Asset pack " + file.string() + " not used (" + why + ")");
            continue;
        }
        for (Sprite& s : pack->sprites) Sprites::Add(std::move(s));
        clips = std::move(pack->clips);
        return true;
    }
    return false;
}

void SdlAssets::MakeSprites(SdlFonts& fonts) {
    ProceduralArt::RegisterAll();
    fonts.MakeDigitSprites();
}

bool SdlAssets::WriteOrFail(const fs::path& file, const std::vector<SoundClip>& clips, std::string& error) {
    // The pointers are borrowed from the registry, which must keep these sprites until the write
    // returns.
    std::vector<const Sprite*> sprites;
    for (const auto& [name, sprite] : Sprites::All()) sprites.push_back(sprite.get());
    return AssetPack::Write(file, Key(), sprites, clips, error);
}

void SdlAssets::Write(const fs::path& file, const std::vector<SoundClip>& clips) {
    // An empty path means there is no cache folder, so nothing is written or logged.
    if (file.empty()) return;
    std::string error;
    if (WriteOrFail(file, clips, error)) Log::Info("Asset pack cached in " + file.string());
    else Log::Warning("Asset pack not cached (" + error + "); the next start makes the assets again");
}

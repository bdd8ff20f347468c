/*
 * Owns every registered sprite in one map keyed by name, with each sprite on the heap so its
 * address stays the same when others are added or its content is replaced.
 */
#include "engine/render/Sprite.h"

namespace {
std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Registry() {
    // Built on first use, so it is ready however early Add is called.
    static std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    return sprites;
}
}

Sprite* Sprites::Add(Sprite sprite) {
    auto& reg = Registry();
    auto it = reg.find(sprite.name);
    if (it != reg.end()) {
        // Read before the assignment, which overwrites the old version with the incoming sprite's.
        const uint32_t version = it->second->version + 1;
        *it->second = std::move(sprite);
        it->second->version = version;
        return it->second.get();
    }
    // Copied first, because the next line moves the sprite away.
    std::string name = sprite.name;
    auto owned = std::make_unique<Sprite>(std::move(sprite));
    Sprite* raw = owned.get();
    reg.emplace(std::move(name), std::move(owned));
    return raw;
}

Sprite* Sprites::Get(const std::string& name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    return it == reg.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& Sprites::All() { return Registry(); }

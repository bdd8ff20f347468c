// Rendered texts as textures, kept while they are drawn and dropped a while after.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
class SdlFonts;

class SdlTextCache {
public:
    enum class Align { Left, Center, Right };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts) : renderer(renderer), fonts(fonts) {}
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // White text, wrapped at `wrapWidth` pixels (0: never); nullptr when nothing can be drawn.
    const Entry* Get(const std::string& text, int pixels, bool bold, int wrapWidth, Align align);
    // Ends a frame: texts not drawn for a few seconds are freed.
    void EndFrame();

private:
    SDL_Renderer* renderer;
    SdlFonts& fonts;
    std::unordered_map<std::string, Entry> entries;
    std::string key;   // reused so a lookup allocates nothing
    uint64_t frame = 0;
};

// Draws a RenderList's commands with one SDL renderer: the window's or the headless surface's.
// Keeps a texture per sprite (uploaded again when the sprite's picture changes) and the texts.
#pragma once
#include "engine/render/DrawCommand.h"
#include "platform/sdl/SdlTextCache.h"
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
class SdlFonts;

class SdlDrawer {
public:
    SdlDrawer(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlDrawer();
    SdlDrawer(const SdlDrawer&) = delete;
    SdlDrawer& operator=(const SdlDrawer&) = delete;

    void Draw(const std::vector<DrawCommand>& commands);

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 1, height = 1;
        uint32_t version = 0;
    };
    // A part of a command's quad and the part of the texture drawn on it, both as fractions
    // (u right, v down).
    struct Part {
        float u0, v0, u1, v1;
        float s0, t0, s1, t1;
    };

    const Texture& TextureOf(const Sprite* sprite);
    void SetClip(const DrawCommand& c);
    void DrawParts(const DrawCommand& c, const Texture& tex, const Part* parts, int count);
    void DrawSliced(const DrawCommand& c);
    void DrawFilled(const DrawCommand& c);
    void DrawRadial(const DrawCommand& c, const Texture& tex);
    void DrawLine(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    Vector2 At(const DrawCommand& c, float u, float v) const;

    SDL_Renderer* renderer;
    SdlTextCache texts;
    Texture white;
    std::unordered_map<const Sprite*, Texture> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    bool clipOn = false;
};

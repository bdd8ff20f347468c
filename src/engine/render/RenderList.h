// Turns the engine's entities into a flat list of draw commands in drawing order: the camera's
// background, world sprites and lines by sorting layer and order, then each canvas.
#pragma once
#include "engine/Math.h"
#include "engine/render/DrawCommand.h"
#include <cstddef>
#include <vector>

class Camera;
class Canvas;
class Engine;
class Entity;
class Image;
class LineRenderer;
class SpriteRenderer;
class Text;

class RenderList {
public:
    // Rebuilds the list for the engine's current screen size. Keeps its storage between frames.
    void Build(const Engine& engine);
    const std::vector<DrawCommand>& Commands() const { return commands; }

private:
    struct WorldItem {
        int layer, order;
        std::size_t index;   // hierarchy pre-order, breaks ties
        const SpriteRenderer* sprite;
        const LineRenderer* line;
    };
    struct CanvasItem {
        int order;
        std::size_t index;
        const Canvas* canvas;
    };

    void Collect(const Entity& e);
    void AddSprite(const SpriteRenderer& r);
    void AddLine(const LineRenderer& r);
    void AddMask(const Entity& e, const class SpriteMask& m);
    void AddGraphics(const Entity& e, float alpha);
    void AddImage(const Image& image, float alpha);
    void AddText(const Text& text, float alpha);
    Vector2 WorldToScreen(Vector3 world) const;
    static Vector2 UiToScreen(Vector3 ui, float screenHeight);

    std::vector<DrawCommand> commands;
    std::vector<WorldItem> world;
    std::vector<CanvasItem> canvases;
    std::vector<Rect> masks;   // world rectangles of the active sprite masks
    const Camera* camera = nullptr;
    float screenW = 0, screenH = 0;
    std::size_t visited = 0;
    bool haveMask = false;
    DrawCommand::ScreenRect maskClip;
};

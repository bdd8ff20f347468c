// A tiny scene for render tests: an engine, a camera at the origin showing 10 world units of
// height, a screen-space canvas, and helpers that add sprites and UI elements to them.
#pragma once
#include "assets/art/ArtNames.h"
#include "assets/art/ProceduralArt.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include <string>

struct RenderScene {
    static constexpr int Width = 200, Height = 200;
    static constexpr Color Background = Color::Hex(0x102030);

    Engine engine;
    Camera* camera = nullptr;
    Entity* canvas = nullptr;

    RenderScene() {
        Screen::SetSize(Width, Height);
        ProceduralArt::RegisterAll();
        Engine::BuildScope scope;
        Entity* cam = Entity::Create("Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5;   // 20 pixels per unit on a 200-pixel screen
        camera->backgroundColor = Background;
        canvas = Entity::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    SpriteRenderer* AddSprite(const std::string& art, Vector3 pos, Color tint, int layer = 0, int order = 0,
                              Entity* parent = nullptr) {
        Engine::BuildScope scope;
        Entity* e = Entity::Create(art, parent);
        e->transform().SetLocalPosition(pos);
        auto* r = e->AddComponent<SpriteRenderer>();
        r->sprite = Sprites::Get(art);
        r->color = tint;
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }

    // A UI element centred at `pos` UI units from the canvas centre (the canvas is 1080 units
    // wide, so 5.4 units a pixel here).
    Entity* AddElement(const char* name, Vector2 pos, Vector2 size, Entity* parent = nullptr) {
        Engine::BuildScope scope;
        Entity* e = Entity::Create(name, parent ? parent : canvas);
        auto* rt = e->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return e;
    }
    Image* AddImage(const char* name, Vector2 pos, Vector2 size, const char* art, Color tint, Entity* parent = nullptr) {
        Entity* e = AddElement(name, pos, size, parent);
        Engine::BuildScope scope;
        auto* img = e->AddComponent<Image>();
        img->sprite = art ? Sprites::Get(art) : nullptr;
        img->color = tint;
        return img;
    }
};

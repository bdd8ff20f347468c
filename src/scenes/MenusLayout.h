// Builds the HUD canvas of the game scene: the battle HUD with its level bar, the eight overlay
// menus and the menu registry that holds them. Every control a script can click has a stable
// entity name (listed at the top of MenusLayout.cpp; each menu is built in its own file).
#pragma once

class Canvas;
class Entity;
class MenuCtrl;

class MenusLayout {
public:
    struct Built {
        Entity* canvasEntity = nullptr;   // the top-level "HUDCanvas" entity
        Canvas* canvas = nullptr;
        MenuCtrl* menuCtrl = nullptr;
    };

    // Call inside an Engine::BuildScope (a scene builder). Build it before the board
    // controller: components start in creation order, and the registry's start (HUD up,
    // overlays down) must come before the board's start, which may open the tutorial.
    static Built Build();
};

// The UI hit test and the click dispatch of pointer button 0.
#pragma once
#include "engine/Math.h"
#include <vector>

class Entity;
class Graphic;
class PointerClickHandler;

class EventSystem {
public:
    // Every active raycast target under the screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screen) const;
    Graphic* RaycastTop(Vector2 screen) const;
    bool IsPointerOverUI(Vector2 screen) const { return RaycastTop(screen) != nullptr; }
    // Called by the engine each frame after input is applied.
    void Process();
    void Reset() { pressed = nullptr; }
    // Drops a press held on an entity that is going away.
    void Forget(const Entity* e);

private:
    static PointerClickHandler* HandlerFor(Graphic* hit);
    // Hits in drawing order into `hits`; the scratch lists keep a press from allocating.
    void CollectInDrawOrder(Vector2 screen, std::vector<Graphic*>& hits) const;
    PointerClickHandler* pressed = nullptr;
    mutable std::vector<class Canvas*> canvasScratch;
    mutable std::vector<Graphic*> hitScratch;
};

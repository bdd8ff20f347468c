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
    // Controls a keyboard or gamepad can reach: active, interactable, and the topmost thing at
    // their centre (nothing covers them), in reading order (top to bottom, then left to right).
    std::vector<PointerClickHandler*> ReachableControls() const;
    static bool IsInteractable(const PointerClickHandler* handler);
    // Presses a control as a tap on it would; false when it is inactive or not interactable.
    static bool Activate(PointerClickHandler* handler);
    static bool Activate(Entity* control);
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

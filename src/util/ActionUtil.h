// Small timed UI actions run as frame tasks on a host component (they live and die with it),
// linear on game time; instant recolouring of UI subtrees; the pointer-over-UI test; the drag
// threshold; returning pooled children.
//
// Timed operations take their host `ctrl` first. Their first step runs inside the call; each
// step adds the frame's game time to the elapsed time, sets the interpolated value, then waits
// a frame. Targets must live as long as the host: pass the host's own subtree.
#pragma once
#include "engine/Math.h"
#include "engine/Task.h"
#include <functional>
#include <vector>

class Component;
class Entity;
class Graphic;
class RectTransform;
class SpriteRenderer;

class ActionUtil {
public:
    using Action = std::function<void()>;

    static constexpr float FadeInOutAlpha = 0.8f;
    static constexpr int DefaultDragThreshold = 10;   // pixels
    static constexpr float ReferenceDpi = 160;

    // Fades the sprite of `obj` in (0 to 0.8) and holds `delayIn`; with `forever` also fades
    // out and holds `delayOut`, over and over.
    static void FadeInOutSprite(Component* ctrl, Entity* obj, float duration, float delayIn, float delayOut, bool forever);
    // Calls `action` once, `delayTime` seconds later (never in this frame).
    static void RunAction(Component* ctrl, float delayTime, Action action);
    static bool IsPointerOverUIObject();
    // Fades the subtree to transparent now; unless `activeAfterFade`, deactivates `obj` at
    // duration + delay.
    static void FadeOutUI(Component* ctrl, Entity* obj, float duration, float delay, bool activeAfterFade);
    // Every UI graphic of the subtree fades from its own alpha to `toAlpha`; `delay` > 0 first waits.
    static void FadeUI(Component* ctrl, Entity* obj, float duration, float toAlpha, float delay);
    static void MoveXUI(Component* ctrl, RectTransform* obj, float toX, float duration);
    static void MoveUI(Component* ctrl, RectTransform* obj, Vector2 toPos, float duration);
    // Alpha (or whole colour) of every UI graphic of the subtree, inactive ones included.
    static void SetUIOpacity(Entity* obj, float opacity);
    static void SetUIColor(Entity* obj, Color color);
    // Scales the drag threshold with the screen's density (never lowers it).
    static void FixDragThreshold();
    static int GetDragThreshold() { return dragThreshold; }
    static void SetDragThreshold(int pixels) { dragThreshold = pixels; }
    // World position; the start is read after the delay.
    static void MoveEntity(Component* ctrl, Entity* obj, Vector3 toPos, float duration, float delay);
    // `postAction` (may be empty) runs one frame after the final scale.
    static void Scale(Component* ctrl, Entity* obj, Vector3 toScale, float duration, Action postAction);
    static void FadeSpriteRender(Component* ctrl, SpriteRenderer* spriteRender, float toAlpha, float duration, Action postAction);
    // Local scale through ss[i] over dd[i] seconds, one segment after the other.
    static void ScaleEntity(Component* ctrl, Entity* obj, std::vector<Vector3> ss, std::vector<float> dd);
    // `count` legs between the current scale and `toScale`: there, back, there, ...
    static void ScaleUI(Component* ctrl, Entity* obj, Vector3 toScale, float duration, int count);
    // Returns the pool-tagged direct children to their pools; they stay attached, hidden.
    static void SafeReleaseChildInPool(Entity* parent);

private:
    static inline int dragThreshold = DefaultDragThreshold;

    static void FadeTree(Component* ctrl, Entity* obj, float duration, float toAlpha);
    static Task FadeInOutSpriteTask(SpriteRenderer* sprite, float duration, float delayIn, float delayOut, bool forever);
    static Task RunActionTask(float delayTime, Action action);
    static Task FadeGraphicTask(Graphic* graphic, float duration, float toAlpha);
    static Task MoveUITask(RectTransform* obj, Vector2 toPos, float duration);
    static Task MoveEntityTask(Entity* obj, Vector3 toPos, float duration, float delay);
    static Task ScaleTask(Entity* obj, Vector3 toScale, float duration, Action postAction);
    static Task FadeSpriteRenderTask(SpriteRenderer* spriteRender, float toAlpha, float duration, Action postAction);
    static Task ScaleEntityTask(Entity* obj, std::vector<Vector3> ss, std::vector<float> dd);
    static Task ScaleUITask(Entity* obj, Vector3 toScale, float duration, int count);
};

/*
 * Runs timed changes of sprites, UI graphics, positions and scales as coroutines on a host
 * component, next to a few immediate helpers for input, colours and pools. Typically a starter
 * rejects a null target and hands a task to Start; the task then changes the target once a frame
 * until its duration has passed. Tasks keep plain pointers across frames, so a target must live as
 * long as its task runs. Two tasks on the same property both write it, so they should not overlap.
 */
#include "util/ActionUtil.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "os/Log.h"
#include "view/PoolCtrl.h"
#include "view/PoolEntityCtrl.h"
#include <algorithm>
#include <cassert>
#include <utility>

namespace {
// Fraction of the way through; a zero or negative duration is already at its end.
float Progress(float t, float duration) { return duration > 0 ? t / duration : 1.0f; }

// Stops in a debug build when the host is missing; with NDEBUG the task is simply not handed to a
// host.
void Start(Component* ctrl, Task task) {
    assert(ctrl && "a timed action needs a host");
    if (ctrl) ctrl->StartCoroutine(std::move(task));
}

// Visits obj before its children, depth first and by index, so a visitor must not add, remove or
// reorder children.
template <class Visit> void ForEachInTree(Entity* obj, const Visit& visit) {
    visit(obj);
    for (std::size_t i = 0; i < obj->childCount(); ++i) ForEachInTree(obj->GetChild(i), visit);
}
}

// ---- delayed calls and the hit test -----------------------------------------------------

void ActionUtil::RunAction(Component* ctrl, float delayTime, Action action) {
    Start(ctrl, RunActionTask(delayTime, std::move(action)));
}

// The action is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the task waits.
Task ActionUtil::RunActionTask(float delayTime, Action action) {
    co_await WaitSeconds{delayTime};
    if (action) action();
}

bool ActionUtil::IsPointerOverUIObject() {
    return Engine::Current().UIEvents().IsPointerOverUI(Vector2(Input::mousePosition()));
}

void ActionUtil::FixDragThreshold() {
    // Scales the current value, so a second call would scale it again: 10 at twice the reference
    // dpi becomes 20, then 40.
    const int scaled = static_cast<int>(static_cast<float>(dragThreshold) * Screen::dpi() / ReferenceDpi);
    // The threshold is not lowered: at half the reference dpi, 10 scales to 5 and stays 10, and a
    // dpi of 0 leaves it alone too.
    dragThreshold = std::max(dragThreshold, scaled);
}

// ---- sprites ----------------------------------------------------------------------------

void ActionUtil::FadeInOutSprite(Component* ctrl, Entity* obj, float duration, float delayIn, float delayOut, bool forever) {
    auto* sprite = obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) {
        Log::Error("ActionUtil.FadeInOutSprite: no sprite on " + (obj ? obj->name : std::string("null")));
        return;
    }
    Start(ctrl, FadeInOutSpriteTask(sprite, duration, delayIn, delayOut, forever));
}

// Fades from alpha 0 to FadeInOutAlpha and holds for delayIn; with forever set it then fades back,
// holds for delayOut and starts over. The alpha the sprite had before plays no part.
Task ActionUtil::FadeInOutSpriteTask(SpriteRenderer* sprite, float duration, float delayIn, float delayOut, bool forever) {
    // The colour is read once, so a tint set by other code during a fade is overwritten by the
    // next step.
    const Color captured = sprite->color;
    float a1 = 0, a2 = FadeInOutAlpha;
    float d1 = delayIn, d2 = delayOut;
    while (true) {
        for (float t = 0; t < duration;) {
            t += Time::deltaTime();
            sprite->color = captured.WithAlpha(Lerp(a1, a2, Progress(t, duration)));
            co_await NextFrame{};
        }
        co_await WaitSeconds{d1};
        // Swapping both pairs turns the next pass into the opposite fade with its own hold.
        std::swap(a1, a2);
        std::swap(d1, d2);
        if (!forever) co_return;
    }
}

void ActionUtil::FadeSpriteRender(Component* ctrl, SpriteRenderer* spriteRender, float toAlpha, float duration, Action postAction) {
    if (!spriteRender) return;
    Start(ctrl, FadeSpriteRenderTask(spriteRender, toAlpha, duration, std::move(postAction)));
}

Task ActionUtil::FadeSpriteRenderTask(SpriteRenderer* spriteRender, float toAlpha, float duration, Action postAction) {
    const Color captured = spriteRender->color;
    const float from = captured.a;
    // Time is added before the colour is set, so the first pass already moves: 1 to 0 over 1
    // second at 0.25 a frame gives 0.75, 0.5, 0.25, 0. With a duration of 0 the loop is skipped,
    // the alpha stays and postAction follows directly.
    for (float t = 0; t < duration;) {
        t += Time::deltaTime();
        spriteRender->color = captured.WithAlpha(Lerp(from, toAlpha, Progress(t, duration)));
        co_await NextFrame{};
    }
    if (postAction) postAction();
}

// ---- UI fades and colours ---------------------------------------------------------------

void ActionUtil::FadeOutUI(Component* ctrl, Entity* obj, float duration, float delay, bool activeAfterFade) {
    FadeUI(ctrl, obj, duration, 0, 0);
    // The fade above starts at once; delay only adds to the time before obj is switched off.
    if (!activeAfterFade) RunAction(ctrl, duration + delay, [obj] { obj->SetActive(false); });
}

void ActionUtil::FadeUI(Component* ctrl, Entity* obj, float duration, float toAlpha, float delay) {
    if (!obj) return;
    // The tree is walked only after the delay, so children added meanwhile fade too.
    if (delay > 0) RunAction(ctrl, delay, [ctrl, obj, duration, toAlpha] { FadeTree(ctrl, obj, duration, toAlpha); });
    else FadeTree(ctrl, obj, duration, toAlpha);
}

// A parent's task starts before its children's; inactive children fade too.
void ActionUtil::FadeTree(Component* ctrl, Entity* obj, float duration, float toAlpha) {
    ForEachInTree(obj, [&](Entity* e) {
        // Each graphic gets its own task and starts from its own alpha, while the target alpha and
        // the duration are shared.
        if (auto* g = e->GetComponent<Graphic>()) Start(ctrl, FadeGraphicTask(g, duration, toAlpha));
    });
}

Task ActionUtil::FadeGraphicTask(Graphic* graphic, float duration, float toAlpha) {
    const Color captured = graphic->color;
    const float from = captured.a;
    // The <= lets a duration of 0 run one pass, where Progress gives 1 and the alpha goes straight
    // to toAlpha.
    for (float t = 0; t <= duration;) {
        t += Time::deltaTime();
        graphic->color = captured.WithAlpha(Lerp(from, toAlpha, Progress(t, duration)));
        co_await NextFrame{};
    }
}

void ActionUtil::SetUIOpacity(Entity* obj, float opacity) {
    if (!obj) return;
    ForEachInTree(obj, [&](Entity* e) {
        // Replaces each alpha rather than multiplying it, so differences in opacity within the
        // tree are lost.
        if (auto* g = e->GetComponent<Graphic>()) g->color = g->color.WithAlpha(opacity);
    });
}

void ActionUtil::SetUIColor(Entity* obj, Color color) {
    if (!obj) return;
    ForEachInTree(obj, [&](Entity* e) {
        if (auto* g = e->GetComponent<Graphic>()) g->color = color;
    });
}

// ---- moves ------------------------------------------------------------------------------

void ActionUtil::MoveXUI(Component* ctrl, RectTransform* obj, float toX, float duration) {
    if (!obj) return;
    // The target y is fixed at the call and not read again while the move runs.
    MoveUI(ctrl, obj, {toX, obj->anchoredPosition().y}, duration);
}

void ActionUtil::MoveUI(Component* ctrl, RectTransform* obj, Vector2 toPos, float duration) {
    if (!obj) return;
    Start(ctrl, MoveUITask(obj, toPos, duration));
}

Task ActionUtil::MoveUITask(RectTransform* obj, Vector2 toPos, float duration) {
    const Vector2 from = obj->anchoredPosition();
    for (float t = 0; t <= duration;) {
        t += Time::deltaTime();
        obj->SetAnchoredPosition(Vector2::Lerp(from, toPos, Progress(t, duration)));
        co_await NextFrame{};
    }
}

void ActionUtil::MoveEntity(Component* ctrl, Entity* obj, Vector3 toPos, float duration, float delay) {
    if (!obj) return;
    Start(ctrl, MoveEntityTask(obj, toPos, duration, delay));
}

Task ActionUtil::MoveEntityTask(Entity* obj, Vector3 toPos, float duration, float delay) {
    if (delay > 0) co_await WaitSeconds{delay};
    // Read after the wait, so the move starts from wherever the entity is by then.
    const Vector3 from = obj->transform().position();
    for (float t = 0; t < duration;) {
        t += Time::deltaTime();
        obj->transform().SetPosition(Vector3::Lerp(from, toPos, Progress(t, duration)));
        co_await NextFrame{};
    }
}

// ---- scales -----------------------------------------------------------------------------

void ActionUtil::Scale(Component* ctrl, Entity* obj, Vector3 toScale, float duration, Action postAction) {
    if (!obj) return;
    Start(ctrl, ScaleTask(obj, toScale, duration, std::move(postAction)));
}

Task ActionUtil::ScaleTask(Entity* obj, Vector3 toScale, float duration, Action postAction) {
    const Vector3 from = obj->transform().localScale();
    for (float t = 0; t < duration;) {
        t += Time::deltaTime();
        obj->transform().SetLocalScale(Vector3::Lerp(from, toScale, Progress(t, duration)));
        co_await NextFrame{};
    }
    // Runs a frame after the last scale was set, because the loop waits once more before it ends.
    if (postAction) postAction();
}

void ActionUtil::ScaleEntity(Component* ctrl, Entity* obj, std::vector<Vector3> ss, std::vector<float> dd) {
    if (!obj) return;
    assert(dd.size() >= ss.size() && "one duration per scale");
    Start(ctrl, ScaleEntityTask(obj, std::move(ss), std::move(dd)));
}

Task ActionUtil::ScaleEntityTask(Entity* obj, std::vector<Vector3> ss, std::vector<float> dd) {
    // With too few durations, a build without asserts drops the scales that have none.
    const std::size_t segments = std::min(ss.size(), dd.size());
    for (std::size_t i = 0; i < segments; ++i) {
        const float duration = dd[i];
        // Read anew for each segment, which therefore continues from where the previous one left
        // the entity.
        const Vector3 from = obj->transform().localScale();
        const Vector3 to = ss[i];
        for (float t = 0; t < duration;) {
            t += Time::deltaTime();
            obj->transform().SetLocalScale(Vector3::Lerp(from, to, Progress(t, duration)));
            co_await NextFrame{};
        }
    }
}

void ActionUtil::ScaleUI(Component* ctrl, Entity* obj, Vector3 toScale, float duration, int count) {
    if (!obj || count <= 0) return;
    Start(ctrl, ScaleUITask(obj, toScale, duration, count));
}

Task ActionUtil::ScaleUITask(Entity* obj, Vector3 toScale, float duration, int count) {
    Vector3 from = obj->transform().localScale();
    Vector3 to = toScale;
    for (int leg = 0; leg < count; ++leg) {
        for (float elapsed = 0; elapsed < duration;) {
            elapsed += Time::deltaTime();
            obj->transform().SetLocalScale(Vector3::Lerp(from, to, Progress(elapsed, duration)));
            co_await NextFrame{};
        }
        std::swap(from, to);
    }
}

// ---- pools ------------------------------------------------------------------------------

void ActionUtil::SafeReleaseChildInPool(Entity* parent) {
    if (!parent) return;
    // Listed first: a release may change the children while we walk them.
    std::vector<Entity*> pooled;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        Entity* child = parent->GetChild(i);
        // Only direct children carrying a PoolEntityCtrl are released; the others stay under the
        // parent.
        if (child->GetComponent<PoolEntityCtrl>()) pooled.push_back(child);
    }
    // Checked before the registry, so a parent with nothing pooled logs no error when there is no
    // registry.
    if (pooled.empty()) return;
    if (!PoolCtrl::Instance) {
        Log::Error("ActionUtil.SafeReleaseChildInPool: no pool registry");
        return;
    }
    for (Entity* child : pooled) PoolCtrl::Instance->ReleaseObject(child);
}

#include "util/ZoomButtonCtrl.h"
#include "util/Motion.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "profile/AudioCtrl.h"
#include "util/Scaler.h"

void ZoomButtonCtrl::OnPointerClick() {
    if (isAnimating || !enableClick) return;
    const auto actions = onTap;
    for (const auto& action : actions)
        if (action) action();
    StartCoroutine(AnimateClick());
}

Task ZoomButtonCtrl::AnimateClick() {
    // A pulsing button stops pulsing once it has been used.
    if (auto* scaler = GetComponent<Scaler>()) scaler->enableAnimate = false;
    if (AudioCtrl::Instance) AudioCtrl::Instance->PlayEffect(AudioCtrl::Instance->button, -1);

    isAnimating = true;
    const Vector3 from = transform().localScale();
    // Reduced motion: no swell, but the control answers after the same time.
    const Vector3 to = Motion::IsReduced() ? from : from + DeltaScale;
    restScale = from;

    float elapsed = 0;
    while (elapsed < ZoomInDuration) {
        elapsed += Time::unscaledDeltaTime();
        transform().SetLocalScale(Vector3::Lerp(from, to, elapsed / ZoomInDuration));
        co_await NextFrame{};
    }
    elapsed = 0;
    do {
        elapsed += Time::unscaledDeltaTime();
        transform().SetLocalScale(Vector3::Lerp(to, from, elapsed / ZoomOutDuration));
        co_await NextFrame{};
    } while (elapsed < ZoomOutDuration);

    const auto actions = onClick;   // an action may change the list
    for (const auto& action : actions)
        if (action) action();
    isAnimating = false;
}

// Hidden mid-tap (its menu closed by the back key, say), the task is gone: without this the
// button would stay swollen and refuse every later tap.
void ZoomButtonCtrl::OnDisable() {
    if (!isAnimating) return;
    isAnimating = false;
    transform().SetLocalScale(restScale);
}

#include "util/UIShaker.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "util/Motion.h"

void UIShaker::OnEnable() { StartCoroutine(StartShake()); }

Task UIShaker::StartShake() {
    if (preDelay > 0) co_await WaitSeconds{preDelay};
    while (true) {
        // Reduced motion holds it upright; it wiggles again once motion is back.
        while (!enableAnimate || Motion::IsReduced()) co_await NextFrame{};
        co_await Swing(0, -alpha, duration);
        co_await WaitSeconds{delayTime};
        co_await Swing(-alpha, alpha, 2 * duration);
        co_await WaitSeconds{delayTime};
        co_await Swing(alpha, 0, duration);
    }
}

// Positive angles turn counter-clockwise; the swing ends exactly on `to`.
Task UIShaker::Swing(float from, float to, float seconds) {
    float elapsed = 0;
    while (elapsed < seconds) {
        elapsed += Time::deltaTime();
        transform().SetLocalRotationZ(Lerp(from, to, elapsed / seconds));
        co_await NextFrame{};
    }
}

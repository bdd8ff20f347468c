#include "util/Scaler.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "util/MathUtil.h"
#include "util/Motion.h"

void Scaler::Start() {
    restScale = fromScale;
    transform().SetLocalScale(fromScale);
    t = 0;
    enableAnimate = true;
}

void Scaler::Update() {
    if (!enableAnimate) return;
    if (Motion::IsReduced()) {
        transform().SetLocalScale(restScale);   // still, at its own size
        return;
    }
    t += Time::deltaTime();
    transform().SetLocalScale(Vector3::Lerp(fromScale, toScale, t / duration));
    if (t > duration) {
        t = 0;
        MathUtil::Swap(fromScale, toScale);
    }
}

// A pulse held still by reduced motion needs no frames: the frame the switch or the system
// setting changes in is an event's frame already, and sets it to its rest size.
double Scaler::UpdateDueIn() const {
    return enableAnimate && !Motion::IsReduced() ? 0 : NeverDue;
}

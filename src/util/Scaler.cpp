#include "util/Scaler.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "util/MathUtil.h"

void Scaler::Start() {
    transform().SetLocalScale(fromScale);
    t = 0;
    enableAnimate = true;
}

void Scaler::Update() {
    if (!enableAnimate) return;
    t += Time::deltaTime();
    transform().SetLocalScale(Vector3::Lerp(fromScale, toScale, t / duration));
    if (t > duration) {
        t = 0;
        MathUtil::Swap(fromScale, toScale);
    }
}

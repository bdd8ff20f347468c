// An endless pulse between two scales, one leg per `duration`.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class Scaler : public Component {
public:
    Vector3 fromScale{1, 1, 1};
    Vector3 toScale{1, 1, 1};
    float duration = 1;
    bool enableAnimate = true;
    float t = 0;

    // A stopped pulse keeps its scale and resumes where it stopped.
    void SetEnableAnimate(bool isEnable) { enableAnimate = isEnable; }

    Scaler() { reportsDue = true; }

protected:
    void Start() override;
    void Update() override;
    double UpdateDueIn() const override;

private:
    Vector3 restScale{1, 1, 1};   // where a pulse held still by reduced motion stays
};

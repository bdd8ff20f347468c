// An endless wiggle: tilt clockwise, swing across, come back upright, pausing at each extreme.
// A new wiggle starts each time the component is enabled.
#pragma once
#include "engine/Component.h"
#include "engine/Task.h"

class UIShaker : public Component {
public:
    float duration = 0.3f;   // first and last swing; the middle one takes twice as long
    float alpha = 30;        // degrees at each extreme
    float delayTime = 0.3f;
    bool enableAnimate = true;   // read at the start of each cycle
    float preDelay = 0;

    Task StartShake();

protected:
    void OnEnable() override;

private:
    Task Swing(float from, float to, float seconds);
};

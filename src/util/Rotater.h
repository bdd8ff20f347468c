// A constant spin, clockwise on screen for a positive speed.
#pragma once
#include "engine/Component.h"

class Rotater : public Component {
public:
    float speed = 0;   // degrees per second

    Rotater() { reportsDue = true; }

protected:
    void Update() override;
    double UpdateDueIn() const override { return speed != 0 ? 0 : NeverDue; }
};

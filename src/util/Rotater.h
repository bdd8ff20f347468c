// A constant spin, clockwise on screen for a positive speed.
#pragma once
#include "engine/Component.h"

class Rotater : public Component {
public:
    float speed = 0;   // degrees per second

protected:
    void Update() override;
};

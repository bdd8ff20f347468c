#include "util/Rotater.h"
#include "engine/Entity.h"
#include "engine/Time.h"

// Positive angles turn counter-clockwise, so a positive speed subtracts.
void Rotater::Update() {
    transform().SetLocalRotationZ(transform().localRotationZ() - speed * Time::deltaTime());
}

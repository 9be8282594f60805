/*
 * Keeps a running angle that is read from the transform once at the start and written back each
 * frame, so a rotation set by other code meanwhile is overwritten.
 */
#include "ui/Rotate.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void Rotate::Start() {
    angle = transform().eulerAngles();
}

void Rotate::Update() {
    angle.z += engine::Time::deltaTime() * 100;
    transform().setEulerAngles(angle);
}

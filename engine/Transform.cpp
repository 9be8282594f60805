/*
 * Works out world placement by walking up the parents on each call; nothing is cached, so a change
 * to a parent shows at once. Points are scaled, rotated and then moved at each level, and the
 * inverse undoes this in reverse order.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_ ? owner_->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // With scale 2, rotation 180 and position x 10, local x 1 becomes 2, then -2, then 8.
    Vector3 p = localPosition + RotateZ(Vector3::Scale(localScale, local), localEulerAngles.z);
    const Transform* up = parent();
    return up ? up->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* up = parent();
    // The outermost ancestor is undone first, down to this object's own level.
    Vector3 inParent = up ? up->InverseTransformPoint(world) : world;
    Vector3 v = RotateZ(inParent - localPosition, -localEulerAngles.z);
    // An axis scaled to 0 cannot be inverted and yields 0 instead of a division by zero.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, localScale.x), div(v.y, localScale.y), div(v.z, localScale.z)};
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    return up ? up->TransformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vector3 world) {
    const Transform* up = parent();
    localPosition = up ? up->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    const Transform* up = parent();
    return localEulerAngles.z + (up ? up->rotationZ() : 0.0f);
}

void Transform::setRotationZ(float worldDegrees) {
    // Under a parent at 30 degrees, a world angle of 90 is stored as 60.
    const Transform* up = parent();
    localEulerAngles.z = worldDegrees - (up ? up->rotationZ() : 0.0f);
}

Vector3 Transform::eulerAngles() const {
    const Transform* up = parent();
    return up ? localEulerAngles + up->eulerAngles() : localEulerAngles;
}

void Transform::setEulerAngles(Vector3 world) {
    const Transform* up = parent();
    localEulerAngles = up ? world - up->eulerAngles() : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* up = parent();
    return up ? Vector3::Scale(localScale, up->lossyScale()) : localScale;
}

}  // namespace engine

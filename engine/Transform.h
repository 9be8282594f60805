#pragma once
// Placement of a scene object relative to its parent. Rotation is about the
// viewing axis (z) for drawing; x and y angles are kept for components that set them.

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    Vector3 localPosition;
    Vector3 localEulerAngles;  // degrees
    Vector3 localScale{1, 1, 1};

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 position() const;
    void setPosition(Vector3 world);
    // World rotation about z, in degrees.
    float rotationZ() const;
    void setRotationZ(float worldDegrees);
    Vector3 eulerAngles() const;
    void setEulerAngles(Vector3 world);
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace engine

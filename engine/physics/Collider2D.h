#pragma once
// A 2D shape on an object for point queries (touches on cells, taps on level
// buttons). Shapes follow the object's world position, rotation and scale.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Collider2D : public Component {
  public:
    Vector2 offset{0, 0};  // in the object's local units
    bool isTrigger = false;

    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;

  protected:
    // The point in the object's local frame (scale removed), or false when the
    // object is scaled to nothing.
    bool ToLocal(Vector2 world, Vector2& local) const;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
  public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 worldPoint) const override;
};

class CircleCollider2D : public ComponentOf<CircleCollider2D, Collider2D> {
  public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 worldPoint) const override;
};

}  // namespace engine

/*
 * Tests a world point against a box in the object's local frame and against a circle in world
 * space, both counting the edge as inside.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {

bool Collider2D::ToLocal(Vector2 world, Vector2& local) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    // A zero scale on either axis cannot be inverted, so the box then contains no point.
    if (s.x == 0 || s.y == 0) return false;
    local = t.InverseTransformPoint({world.x, world.y, t.position().z}).xy();
    return true;
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Vector2 l;
    if (!ToLocal(p, l)) return false;
    l -= offset;
    return std::fabs(l.x) <= size.x * 0.5f && std::fabs(l.y) <= size.y * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vector2 p) const {
    // The radius scales with the larger of the two scale factors, in world units.
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    // Scale (2, -3) with radius 0.5 gives k = 3 and a reach of 1.5.
    float k = std::max(std::fabs(s.x), std::fabs(s.y));
    if (k == 0) return false;
    Vector2 centre = t.TransformPoint({offset.x, offset.y, 0}).xy();
    return (p - centre).sqrMagnitude() <= radius * k * radius * k;
}

}  // namespace engine

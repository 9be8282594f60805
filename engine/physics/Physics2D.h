#pragma once
// Point queries against the 2D colliders of the current scene.
//
// "Topmost" is what the player sees on top: the collider whose object's
// renderer draws last (sorting layer, then order), then the one nearer the
// camera (smaller z), then the later one in the scene.

#include <vector>

#include "engine/Math.h"
#include "engine/render/SortingLayer.h"

namespace engine {

class Camera;
class Collider2D;
class GameObject;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    GameObject* gameObject() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
  public:
    // The topmost enabled collider of an active object on a layer in the mask
    // that contains the point, or null.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::Everything);
    // Every such collider, topmost first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    int layerMask = LayerMask::Everything);
    // A cast of length zero: the point test at the origin (what taps use).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                int layerMask = LayerMask::Everything);
    // The collider under a screen point seen through a camera.
    static Collider2D* OverlapScreenPoint(const Camera& camera, Vector2 screenPoint,
                                          int layerMask = LayerMask::Everything);
};

}  // namespace engine

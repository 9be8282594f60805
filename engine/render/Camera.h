#pragma once
// An orthographic camera: it looks down the z axis from its object's position,
// sees `orthographicSize` world units above and below its centre, and draws the
// object layers in its culling mask into its viewport (a rectangle of the
// screen in 0..1). Cameras draw in order of depth, lowest first.
//
// Screen points are pixels with the origin at the bottom-left corner.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/SortingLayer.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
};

class Camera : public ComponentOf<Camera> {
  public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height, in world units
    int cullingMask = LayerMask::Everything;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Rect rect{0, 0, 1, 1};  // viewport, fractions of the screen
    float depth = 0;

    // The viewport in pixels for a screen of this size (or of Screen's size).
    Rect pixelRect(Vector2 screenSize) const;
    Rect pixelRect() const;
    float aspect(Vector2 screenSize) const;
    // Whether objects of this layer are drawn by this camera.
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // World point under a screen point (z of the result is the camera's z + screen.z).
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 screenSize) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The ray through a screen point; for an orthographic camera its origin is
    // the world point under the screen point on the camera's plane.
    Ray ScreenPointToRay(Vector3 screen) const;
    // Half extents of the view in world units.
    Vector2 HalfExtents(Vector2 screenSize) const;

    // The enabled camera tagged "MainCamera", else the first enabled one by depth.
    static Camera* main();
    // Every enabled camera of the current scene, lowest depth first.
    static std::vector<Camera*> allCameras();
};

}  // namespace engine

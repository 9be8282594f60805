/*
 * Converts between screen pixels and world units for an orthographic view, and picks the cameras
 * of the current scene. Both conversions go through the viewport's centre: pixels are scaled by
 * the view height and turned by the camera's rotation, or the reverse. Overloads without a size
 * use Screen's current one.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

Rect Camera::pixelRect(Vector2 s) const {
    return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}
Rect Camera::pixelRect() const {
    return pixelRect(ScreenSize());
}

float Camera::aspect(Vector2 s) const {
    Rect r = pixelRect(s);
    // A viewport without height counts as square, which avoids dividing by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents(Vector2 s) const {
    return {orthographicSize * aspect(s), orthographicSize};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, Vector2 s) const {
    Rect r = pixelRect(s);
    // Size 5 in a viewport 1000 pixels high gives 0.01 units per pixel, so 250 pixels above the
    // centre is 2.5 units.
    float unitsPerPixel = r.height > 0 ? 2.0f * orthographicSize / r.height : 0.0f;
    Vector3 offset{(screen.x - r.x - r.width * 0.5f) * unitsPerPixel,
                   (screen.y - r.y - r.height * 0.5f) * unitsPerPixel, 0};
    const Transform& t = transform();
    Vector3 p = t.position() + RotateZ(offset, t.rotationZ());
    p.z += screen.z;
    return p;
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ScreenToWorldPoint(screen, ScreenSize());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 s) const {
    Rect r = pixelRect(s);
    const Transform& t = transform();
    Vector3 local = RotateZ(world - t.position(), -t.rotationZ());
    float pixelsPerUnit = orthographicSize > 0 ? r.height / (2.0f * orthographicSize) : 0.0f;
    // The z is the distance from the camera's plane, the same z ScreenToWorldPoint takes, so a
    // point survives the round trip.
    return {r.x + r.width * 0.5f + local.x * pixelsPerUnit,
            r.y + r.height * 0.5f + local.y * pixelsPerUnit, local.z};
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, ScreenSize());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 o = ScreenToWorldPoint({screen.x, screen.y, 0});
    return {o, {0, 0, 1}};
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Scene* s = Scene::current();
    if (!s) return out;
    for (Camera* c : s->FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the scene's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    // The list is sorted, so of several tagged cameras the one with the lowest depth wins.
    auto all = allCameras();
    for (Camera* c : all)
        if (c->gameObject()->tag == "MainCamera") return c;
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine

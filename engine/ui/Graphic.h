#pragma once
// Something drawn on a canvas: a tinted quad (an image or a text box) in its
// element's rectangle. Its mesh is a triangle list that mesh effects on the
// same object (BaseMeshEffect, e.g. a colour gradient) may rework before it
// is drawn.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct UIVertex {
    Vector2 position;  // the element's rect coordinates
    Color32 color;
    Vector2 uv;  // 0..1 over the quad, v = 0 at the top
};

class BaseMeshEffect : public Component {
  public:
    virtual void ModifyMesh(std::vector<UIVertex>& triangles) = 0;
};

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The rectangle the quad covers, in the element's rect coordinates.
    virtual Rect DrawRect() const;
    // Two triangles (6 vertices: lower-left, upper-left, upper-right, then
    // upper-right, lower-right, lower-left) in `color`, after every enabled
    // mesh effect on the object, in component order.
    std::vector<UIVertex> BuildMesh() const;
    // Whether the vertex colours still all equal `color` (no effect changed them).
    static bool Uniform(const std::vector<UIVertex>& mesh);
};

}  // namespace engine

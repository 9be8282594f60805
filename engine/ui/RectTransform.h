#pragma once
// Rectangle layout of an interface element inside its parent's rectangle.
//
// The element's corners sit at the parent's rectangle interpolated by
// `anchorMin` / `anchorMax`, moved by the offsets; `anchoredPosition` is where
// the pivot sits relative to the anchor point, `sizeDelta` how much bigger the
// element is than the span between its anchors. The object's Transform then
// adds a displacement, rotation and scale about the pivot (what clips animate),
// and children inherit the whole placement.
//
// An object of a canvas tree without a RectTransform fills its parent.

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Canvas;
class GameObject;

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool Invert(Affine2D& out) const;
    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotate(float degrees);
};

class RectTransform : public ComponentOf<RectTransform> {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Lower-left corner relative to the lower-left anchor, and upper-right
    // relative to the upper-right anchor.
    Vector2 offsetMin() const {
        return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
    }
    Vector2 offsetMax() const {
        return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);
    // Anchors at the parent's corners, no offsets: fill the parent.
    void Stretch();

    // The element's rectangle relative to its pivot, in canvas units.
    Rect rect() const { return LocalRect(gameObject()); }
    // The parent's rectangle (the canvas for a top-level element).
    Rect parentRect() const;

    // Layout of any object in a canvas tree (with or without a RectTransform).
    static Rect LocalRect(const GameObject* o);
    // Maps the object's rect coordinates to canvas coordinates (origin at the
    // canvas's bottom-left corner, canvas units).
    static Affine2D LocalToCanvas(const GameObject* o);
    // The root canvas above (or on) the object, or null when it is not in one.
    static Canvas* CanvasOf(const GameObject* o);
    // Corners in screen pixels (origin bottom-left), counter-clockwise from the
    // lower-left one, for a screen of the given size.
    static std::array<Vector2, 4> ScreenCorners(const GameObject* o, Vector2 screenSize);
    // Whether a screen point lies inside the object's rectangle.
    static bool ContainsScreenPoint(const GameObject* o, Vector2 screenPoint, Vector2 screenSize);
    // Screen point to the object's rect coordinates.
    static bool ScreenToLocal(const GameObject* o, Vector2 screenPoint, Vector2 screenSize,
                              Vector2& local);
};

}  // namespace engine

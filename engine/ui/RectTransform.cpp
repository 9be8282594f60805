/*
 * Computes where interface elements lie by recursing up the object tree to the root canvas.
 * LocalRect gives the size around the pivot, LocalToCanvas the placement, and the screen functions
 * multiply that by the canvas's scale to convert between pixels and element coordinates. Nothing
 * is cached, so a changed anchor or transform takes effect at the next call.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Affine2D::Invert(Affine2D& out) const {
    float det = a * d - b * c;
    // An element scaled to zero on an axis has no inverse; `out` is then left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone after the linear part, so it is the negated offset passed through
    // the inverse matrix.
    out = {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    return true;
}

Affine2D Affine2D::Rotate(float degrees) {
    if (degrees == 0) return {};
    float r = degrees * Mathf::Deg2Rad;
    float co = std::cos(r), s = std::sin(r);
    return {co, s, -s, co, 0, 0};
}

void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 o = v - offsetMin();
    sizeDelta -= o;
    // Keeps the opposite edge still. With size 100, pivot 0.5 and position 0, moving the minimum
    // from -50 to -70 gives o = -20, size 120 and position -10, so the maximum stays at -10 + 60 =
    // 50.
    anchoredPosition += Vector2{o.x * (1 - pivot.x), o.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 o = v - offsetMax();
    sizeDelta += o;
    anchoredPosition += Vector2{o.x * pivot.x, o.y * pivot.y};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

namespace {

Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// A canvas that is not inside another canvas.
bool IsRootCanvas(const GameObject* o) {
    if (!o->GetComponent<Canvas>()) return false;
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace

Canvas* RectTransform::CanvasOf(const GameObject* o) {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas, so the outermost one is returned.
    for (; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::LocalRect(const GameObject* o) {
    if (!o) return {};
    if (IsRootCanvas(o)) {
        Vector2 s = o->GetComponent<Canvas>()->Size(ScreenSize());
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    Rect parent = o->parent() ? LocalRect(o->parent()) : Rect{};
    const auto* rt = o->GetComponent<RectTransform>();
    // The centred pivot assumed here must match the parent.center() used in LocalToCanvas.
    if (!rt) return {-parent.width * 0.5f, -parent.height * 0.5f, parent.width, parent.height};
    // A parent 720 wide, anchors 0 to 1 and a sizeDelta of -40 give 680. When both anchors
    // coincide the span is 0 and sizeDelta is the whole size.
    float w = parent.width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x;
    float h = parent.height * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y;
    return {-w * rt->pivot.x, -h * rt->pivot.y, w, h};
}

Rect RectTransform::parentRect() const {
    const GameObject* o = gameObject();
    return o && o->parent() ? LocalRect(o->parent()) : Rect{};
}

Affine2D RectTransform::LocalToCanvas(const GameObject* o) {
    if (!o) return {};
    if (IsRootCanvas(o)) {
        Rect r = LocalRect(o);
        // The root's rectangle is centred on its origin, so this shift moves its lower-left corner
        // to (0, 0).
        return Affine2D::Translate({-r.x, -r.y});
    }
    if (!o->parent()) return {};
    Rect parent = LocalRect(o->parent());
    Vector2 pivotInParent = parent.center();
    if (const auto* rt = o->GetComponent<RectTransform>()) {
        // The anchor point lies between the two anchors at the pivot's fraction.
        Vector2 ref{rt->anchorMin.x + (rt->anchorMax.x - rt->anchorMin.x) * rt->pivot.x,
                    rt->anchorMin.y + (rt->anchorMax.y - rt->anchorMin.y) * rt->pivot.y};
        pivotInParent = Vector2{parent.x + parent.width * ref.x, parent.y + parent.height * ref.y} +
                        rt->anchoredPosition;
    }
    const Transform& t = o->transform();
    // Applied right to left: scale, rotate, move, then the parent's placement. Rect coordinates
    // have the pivot as origin, so scaling and rotating happen about it; moving first would swing
    // the element around its parent's pivot.
    return LocalToCanvas(o->parent()) * Affine2D::Translate(pivotInParent + t.localPosition.xy()) *
           Affine2D::Rotate(t.localEulerAngles.z) *
           Affine2D::Scale({t.localScale.x, t.localScale.y});
}

std::array<Vector2, 4> RectTransform::ScreenCorners(const GameObject* o, Vector2 screenSize) {
    Canvas* c = CanvasOf(o);
    float k = c ? c->ScaleFactor(screenSize) : 1.0f;
    Affine2D m = Affine2D::Scale({k, k}) * LocalToCanvas(o);
    Rect r = LocalRect(o);
    return {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
            m.Apply({r.x, r.yMax()})};
}

bool RectTransform::ScreenToLocal(const GameObject* o, Vector2 p, Vector2 screenSize,
                                  Vector2& local) {
    Canvas* c = CanvasOf(o);
    if (!c) return false;
    float k = c->ScaleFactor(screenSize);
    Affine2D m = Affine2D::Scale({k, k}) * LocalToCanvas(o), inv;
    if (!m.Invert(inv)) return false;
    local = inv.Apply(p);
    return true;
}

bool RectTransform::ContainsScreenPoint(const GameObject* o, Vector2 p, Vector2 screenSize) {
    Vector2 local;
    // Testing in local coordinates keeps the check exact for rotated and scaled elements.
    return ScreenToLocal(o, p, screenSize, local) && LocalRect(o).Contains(local);
}

}  // namespace engine

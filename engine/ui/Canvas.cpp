/*
 * Turns a screen size in pixels into a scale and into the canvas's own size in units. The
 * overloads without arguments pass in Screen's current size.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Screen.h"

namespace engine {

float Canvas::ScaleFactor(Vector2 s) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    // A zero or negative ratio has no finite logarithm, so such sizes fall back to a scale of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0)
        return 1.0f;
    // Blend in log space so that halving one side and doubling the other cancel out.
    float w = std::log2(s.x / referenceResolution.x);
    float h = std::log2(s.y / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // With reference 720x1280, a 1440x1280 screen and a match of 0.5, w = 1 and h = 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(w + (h - w) * m);
}

float Canvas::scaleFactor() const {
    return ScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

Vector2 Canvas::Size(Vector2 s) const {
    float k = ScaleFactor(s);
    return {s.x / k, s.y / k};
}

Vector2 Canvas::size() const {
    return Size({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

}  // namespace engine

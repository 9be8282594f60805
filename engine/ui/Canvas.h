#pragma once
// The root of an interface tree drawn over the world. Lengths inside are
// canvas units; with ScaleWithScreenSize a canvas unit becomes
// `scaleFactor()` pixels so that the reference resolution fits the screen,
// matching width (0), height (1) or a blend of the two.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public ComponentOf<Canvas> {
  public:
    int sortingOrder = 0;  // canvases draw in this order, after every camera
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;  // for ConstantPixelSize

    // Pixels per canvas unit on a screen of this size (or Screen's size).
    float ScaleFactor(Vector2 screenSize) const;
    float scaleFactor() const;
    // The canvas's size in canvas units.
    Vector2 Size(Vector2 screenSize) const;
    Vector2 size() const;
};

}  // namespace engine

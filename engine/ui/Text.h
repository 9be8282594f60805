#pragma once
// A text label on a canvas. The quad is the text's own box (its measured size,
// font size in canvas units) placed in the element's rectangle by `alignment`,
// so a vertical gradient runs from the top of the letters to their bottom.

#include <string>

#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
  public:
    std::string text;
    int fontSize = 32;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;

    Text() { raycastTarget = false; }
    Rect DrawRect() const override;
    // Measured size of the text in canvas units.
    Vector2 preferredSize() const;
};

}  // namespace engine

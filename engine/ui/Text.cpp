/*
 * Measures the text and aligns that box inside the element's rectangle.
 */
#include "engine/ui/Text.h"

#include "engine/render/TextMetrics.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 Text::preferredSize() const {
    return TextMetrics::Measure(text, fontSize, fontStyle);
}

Rect Text::DrawRect() const {
    Rect r = RectTransform::LocalRect(gameObject());
    Vector2 s = preferredSize();
    Vector2 f = AnchorFraction(alignment);
    // With r.x = -100, width 200, text 80 wide and f.x = 0.5, x is -40.
    return {r.x + (r.width - s.x) * f.x, r.y + (r.height - s.y) * f.y, s.x, s.y};
}

}  // namespace engine

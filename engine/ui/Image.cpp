/*
 * Narrows the element's rectangle to the part the sprite covers.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine {

Rect Image::DrawRect() const {
    Rect r = RectTransform::LocalRect(gameObject());
    if (preserveAspect) {
        Vector2 px = sprite.pixelSize();
        if (px.x > 0 && px.y > 0 && r.width > 0 && r.height > 0) {
            // A 100x50 sprite in a 200x200 rectangle gets k = min(2, 4) = 2, so 200x100, centred.
            float k = std::min(r.width / px.x, r.height / px.y);
            Vector2 c = r.center();
            r = {c.x - px.x * k * 0.5f, c.y - px.y * k * 0.5f, px.x * k, px.y * k};
        }
    }
    // Applied after the aspect fit, keeping the left edge.
    if (type == ImageType::Filled) r.width *= Mathf::Clamp01(fillAmount);
    return r;
}

}  // namespace engine

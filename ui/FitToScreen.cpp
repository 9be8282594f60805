/*
 * Scales the element evenly by the tighter of its width and height ratios, capped at 1.
 */
#include "ui/FitToScreen.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

void FitToScreen::Fit() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::Rect own = rt->rect();
    engine::Rect room = rt->parentRect();
    if (own.width <= 0 || own.height <= 0) return;
    float k = std::min(
        {1.0f, (room.width - 2 * margin) / own.width, (room.height - 2 * margin) / own.height});
    // A parent narrower than both margins gives a negative ratio; this keeps the scale positive.
    k = std::max(k, 0.1f);
    transform().localScale = {k, k, 1};
}

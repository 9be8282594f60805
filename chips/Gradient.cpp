#include "chips/Gradient.h"

#include <algorithm>

void Gradient::ModifyMesh(std::vector<engine::UIVertex>& triangles) {
    if (triangles.empty()) return;
    const bool horizontal = GradientType == Type::Horizontal;
    auto axis = [horizontal](const engine::UIVertex& v) {
        return horizontal ? v.position.x : v.position.y;
    };
    float lo = axis(triangles.front()), hi = lo;
    for (const engine::UIVertex& v : triangles) {
        lo = std::min(lo, axis(v));
        hi = std::max(hi, axis(v));
    }
    const float extent = hi - lo;
    // Blended in 8 bits per channel, as the vertices store them. A vertical
    // gradient starts at the top, so it blends from the end colour upwards.
    const engine::Color32 from = engine::Color32::From(horizontal ? StartColor : EndColor);
    const engine::Color32 to = engine::Color32::From(horizontal ? EndColor : StartColor);
    for (engine::UIVertex& v : triangles) {
        // A mesh without extent along the axis takes the bottom or left colour.
        float t = extent > 0 ? (axis(v) - lo) / extent : 0.0f;
        v.color = engine::Color32::Lerp(from, to, engine::Mathf::Clamp01(t - Offset));
    }
}

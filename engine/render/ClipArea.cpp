/*
 * Finds the nearest enabled clip area at or above a renderer's object and gives its rectangle in
 * world units.
 */
#include "engine/render/ClipArea.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine {

Rect ClipArea::WorldRect() const {
    const Transform& t = transform();
    Vector3 a = t.TransformPoint({rect.x, rect.y, 0});
    Vector3 b = t.TransformPoint({rect.xMax(), rect.yMax(), 0});
    // A negative scale swaps the corners: x from 0 to 2 at scale -1 becomes -2 to 0, still with
    // width 2.
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

bool ClipArea::For(const Renderer& r, Rect& world) {
    if (!r.clipped) return false;
    for (const GameObject* o = r.gameObject(); o; o = o->parent())
        if (const ClipArea* c = o->GetComponent<ClipArea>(); c && c->enabled()) {
            world = c->WorldRect();
            return true;
        }
    return false;
}

}  // namespace engine

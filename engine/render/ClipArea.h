#pragma once
// A rectangle outside which the world renderers under its object (the object
// itself and all its descendants) are not drawn, unless a renderer opts out
// (Renderer::clipped). The nearest clip area above a renderer applies. A board
// uses one so that chips arriving over its frame, or thrown past it, show only
// over the board. Every back end honours it through ClipArea::For.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Renderer;

class ClipArea : public ComponentOf<ClipArea> {
  public:
    // In the object's own space: position and scale apply, rotation does not.
    Rect rect;

    // The world rectangle of the clip area that limits `r`; false when none does.
    static bool For(const Renderer& r, Rect& world);
    Rect WorldRect() const;
};

}  // namespace engine

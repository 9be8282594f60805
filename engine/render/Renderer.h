#pragma once
// What every drawn thing in the world shares: its drawing layer and its order
// within that layer.

#include <string>

#include "engine/Component.h"

namespace engine {

class Renderer : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Whether a ClipArea above the object limits where it is drawn.
    bool clipped = true;
    int sortingLayerValue() const;
};

}  // namespace engine

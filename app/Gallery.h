#pragma once
// The designer's preview: every sprite of the art manifest on one screen, each
// with its name under it. Dragging pans, the wheel (or a pinch) zooms.

namespace engine {
class Scene;
}

namespace app {

// Builds the gallery into an empty scene.
void BuildGallery(engine::Scene& scene);

}  // namespace app

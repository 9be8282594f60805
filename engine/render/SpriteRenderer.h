#pragma once
// A sprite in the world, centred on its pivot at the object's position, sized
// by the sprite's pixels at the manifest's pixels per unit, then by the
// object's scale. Sliced sprites may be drawn at `size` (world units) instead.

#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
  public:
    Sprite sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, for the sliced mode

    // Width and height in world units before the object's scale.
    Vector2 localSize() const {
        return drawMode == SpriteDrawMode::Sliced ? size : sprite.worldSize();
    }
};

}  // namespace engine

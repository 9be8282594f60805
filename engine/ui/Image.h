#pragma once
// A sprite stretched over its element's rectangle (nine-sliced when the sprite
// has borders and the type is Sliced), or filled from the left up to
// `fillAmount`.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

class Image : public ComponentOf<Image, Graphic> {
  public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    float fillAmount = 1;

    Rect DrawRect() const override;
};

}  // namespace engine

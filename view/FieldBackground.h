#pragma once
// Stretches the board's background picture past the screen edges along the
// direction in which the picture is too short for the screen, so it always
// covers the screen without being squeezed.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

class FieldBackground : public engine::ComponentOf<FieldBackground> {
  public:
    // When set, replaces the picture of every background.
    static engine::Sprite background;

    engine::Ref<engine::Image> image;

    void LoadBackground();

    void Awake() override;
    void OnEnable() override;
};

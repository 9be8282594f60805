#pragma once
// Gives the button on its object the click sound "UIButton".

#include "engine/Component.h"

class ButtonSound : public engine::ComponentOf<ButtonSound> {
  public:
    void OnClick();
    void Awake() override;
};

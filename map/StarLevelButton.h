#pragma once
// The start button of the selected level's popup.

#include <any>
#include <string_view>

#include "engine/Component.h"

class StarLevelButton : public engine::ComponentOf<StarLevelButton> {
  public:
    void OnClick();
    bool Invoke(std::string_view operation, const std::any& argument) override;
};

#pragma once
// The lose page's line of what was left undone: "2 crates and 1 drop left";
// empty when the board's goals were met and only the score fell short.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class GoalsLeftLabel : public engine::ComponentOf<GoalsLeftLabel> {
  public:
    engine::Ref<engine::Text> text;
    void Awake() override;
    void OnEnable() override;
};

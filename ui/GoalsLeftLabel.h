#pragma once
// The lose page's line of what the level missed: "2 crates left",
// "120 points short", or both.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class GoalsLeftLabel : public engine::ComponentOf<GoalsLeftLabel> {
  public:
    engine::Ref<engine::Text> text;
    void Awake() override;
    void OnEnable() override;
};

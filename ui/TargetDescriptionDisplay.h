#pragma once
// The goal sentence of the selected level: the first-star score to reach and
// the moves there are to reach it, and the crates and drops when it has them.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class TargetDescriptionDisplay : public engine::ComponentOf<TargetDescriptionDisplay> {
  public:
    engine::Ref<engine::Text> text;

    // The sentence for a level; what the label shows.
    static std::string Describe(int firstStarScore, int limit);

    void Awake() override;
    void OnEnable() override;
};

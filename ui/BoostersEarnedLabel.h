#pragma once
// The win page's line of the boosters the win earned: "Earned: a hammer",
// "Earned: a hammer, a free swap and +5 moves"; empty when it earned none.

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class BoostersEarnedLabel : public engine::ComponentOf<BoostersEarnedLabel> {
  public:
    engine::Ref<engine::Text> text;

    static std::string Line(const std::array<int, 3>& earned);

    void Awake() override;
    void OnEnable() override;
};

#pragma once
// One goal's icon and number. On the level's start page it shows what the
// level asks (crates on the board, drops to bring down, the first-star score);
// on the field page (`live`) it counts down what is left and pops each time
// the number falls. A GoalRow shows the counters of the level's goals only.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Text.h"

class GoalCounter : public engine::ComponentOf<GoalCounter> {
  public:
    // "crates", "drops" or "score".
    std::string goal;
    bool live = false;
    // The number (the text of the child "Count"), and the player on the same
    // object whose clip "Pop" plays when it falls; found when it comes into being.
    engine::Ref<engine::Text> label;
    engine::Ref<engine::AnimationPlayer> pop;
    int shown = -1;

    // The number to show now.
    int Count() const;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// Shows the children with a GoalCounter whose goal the level has, centred
// side by side `spacing` apart, and hides the others.
class GoalRow : public engine::ComponentOf<GoalRow> {
  public:
    float spacing = 150;
    // Whether the first-star score shows too (the start page) or only the
    // board's goals (the field page, whose bar names the target already).
    bool withScore = true;
    void OnEnable() override;
};

#pragma once
// One goal's icon and number. On the level's start page it shows what the
// level asks (crates on the board, drops to bring down, the first-star score);
// on the field page (`live`) it counts down what is left and pops each time
// the number falls, and once the goal is met a tick takes the number's place.
// A GoalRow shows the counters of the level's goals only.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Text.h"

class GoalCounter : public engine::ComponentOf<GoalCounter> {
  public:
    // "crates", "drops", "jelly", "collect", "clear" or "score".
    std::string goal;
    // With "collect": which of the level's orders it counts (its colour's icon).
    int order = -1;
    bool live = false;
    // The number (the text of the child "Count"), and the player on the same
    // object whose clip "Pop" plays when it falls; found when it comes into being.
    engine::Ref<engine::Text> label;
    engine::Ref<engine::AnimationPlayer> pop;
    // The child "Tick", shown instead of the number once the goal is met.
    engine::Ref<engine::GameObject> tick;
    int shown = -1;
    bool ticked = false;

    // The number to show now.
    int Count() const;
    // Whether the goal is met (on the field page; never on the start page).
    bool Met() const;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// Shows the children with a GoalCounter whose goal the level has, centred
// side by side `spacing` apart, and hides the others.
class GoalRow : public engine::ComponentOf<GoalRow> {
  public:
    float spacing = 150;
    // Whether the first-star score shows on every level (the start page) or
    // only where it is one of the level's goals (the field page).
    bool withScore = true;
    void OnEnable() override;
};

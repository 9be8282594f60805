#pragma once
// The session's score as a number that rolls towards the real score.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class ScoreCounter : public engine::ComponentOf<ScoreCounter> {
  public:
    engine::Ref<engine::Text> label;
    float target = 0;
    float current = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

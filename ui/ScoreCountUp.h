#pragma once
// The result page's score, counting up from 0 to the game's score on real
// time, quickly at first and settling on the number.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

class ScoreCountUp : public engine::ComponentOf<ScoreCountUp> {
  public:
    engine::Ref<engine::Text> label;
    // Seconds from 0 to the score.
    float duration = 1.2f;
    float startedAt = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // What it shows `seconds` after it showed, counting up to `score`.
    static int Shown(int score, float seconds, float duration);
};

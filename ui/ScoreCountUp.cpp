/*
 * Rewrites a label from the real time passed since it showed: OnEnable stamps the start, and
 * Update hands the elapsed seconds to Shown, which keeps no state.
 */
#include "ui/ScoreCountUp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

void ScoreCountUp::Awake() {
    label = GetComponent<engine::Text>();
}

void ScoreCountUp::OnEnable() {
    startedAt = static_cast<float>(engine::Time::unscaledTime());
    if (engine::Text* t = label.get()) t->text = std::to_string(0);
}

// Halfway through, k is 0.5 and eased 0.875, so a score of 1000 shows 875. From the full duration
// on, the score is returned as it is, free of float rounding.
int ScoreCountUp::Shown(int score, float seconds, float duration) {
    if (duration <= 0 || seconds >= duration) return score;
    const float k = std::max(0.0f, seconds) / duration;
    // Eases out: the last digits settle rather than stop dead.
    const float eased = 1 - (1 - k) * (1 - k) * (1 - k);
    return static_cast<int>(std::floor(static_cast<float>(score) * eased));
}

void ScoreCountUp::Update() {
    engine::Text* t = label.get();
    const SessionAssistant* s = SessionAssistant::main;
    if (!t || !s) return;
    const float seconds = static_cast<float>(engine::Time::unscaledTime()) - startedAt;
    t->text = std::to_string(Shown(s->result.score, seconds, duration));
}

#include "ui/ScoreCounter.h"

#include <string>

#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

void ScoreCounter::Awake() {
    label = GetComponent<engine::Text>();
}

void ScoreCounter::OnEnable() {
    if (SessionAssistant::main) current = static_cast<float>(SessionAssistant::main->score);
}

void ScoreCounter::Update() {
    if (!SessionAssistant::main || !LevelProfile::main) return;
    target = static_cast<float>(SessionAssistant::main->score);
    // The score only grows within a session: a lower one is a new session
    // (a restart, the next level), shown at once rather than counted down.
    if (target < current) current = target;
    float step = engine::Time::unscaledDeltaTime() *
                 static_cast<float>(LevelProfile::main->thirdStarScore) * 0.3f;
    current = engine::Mathf::MoveTowards(current, target, step);
    if (label) label->text = std::to_string(engine::Mathf::RoundToEven(current));
}

#include "ui/ScoreBar.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "session/LevelResult.h"
#include "session/SessionAssistant.h"

engine::CallbackList<StarType> ScoreBar::onStarGet;

void ScoreBar::Awake() {
    slider = GetComponent<engine::Slider>();
}

void ScoreBar::OnEnable() {
    // Starts from the points already scored, so a bar that is shown again does not fill from zero.
    if (SessionAssistant::main) current = static_cast<float>(SessionAssistant::main->score);
}

void ScoreBar::Update() {
    SessionAssistant* session = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level) return;
    const int third = level->thirdStarScore;
    target = static_cast<float>(std::min(session->score, third));
    // A lower score is a new session: the bar empties at once, and the stars
    // of the session before are not earned again.
    if (target < current) current = target;
    current = engine::Mathf::MoveTowards(
        current, target, engine::Time::unscaledDeltaTime() * static_cast<float>(third) * 0.3f);
    if (slider && third != 0) slider->setValue(current / static_cast<float>(third));

    // The shown value earns what the final score would: nothing while a goal
    // of the board is still open, then every threshold it has reached.
    const int shown = static_cast<int>(current);
    if (session->stars >= 3 || LevelResult::StarsOf(*level, shown) <= session->stars) return;
    const int earned = LevelResult::Stars(*level, shown, session->GoalsMet());
    while (session->stars < earned) {
        session->stars += 1;
        onStarGet(static_cast<StarType>(session->stars - 1));
    }
}

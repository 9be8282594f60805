/*
 * Writes what the session's result says is missing each time the label is enabled, and leaves the
 * text blank without a session or level.
 */
#include "ui/GoalsLeftLabel.h"

#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "session/SessionAssistant.h"

void GoalsLeftLabel::Awake() {
    text = GetComponent<engine::Text>();
}

void GoalsLeftLabel::OnEnable() {
    engine::Text* t = text.get();
    if (!t) return;
    t->text.clear();
    SessionAssistant* session = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level) return;
    t->text = session->result.Missing();
}

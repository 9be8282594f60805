/*
 * Activates its object's children while a bonus runs unskipped, and deactivates them otherwise,
 * also without a session.
 */
#include "ui/TapToSkip.h"

#include "engine/GameObject.h"
#include "session/SessionAssistant.h"

void TapToSkip::Update() {
    const SessionAssistant* s = SessionAssistant::main;
    const bool show = s && s->bonusRunning && !s->bonusSkipped;
    for (engine::GameObject* child : gameObject()->children())
        if (child->activeSelf() != show) child->SetActive(show);
}

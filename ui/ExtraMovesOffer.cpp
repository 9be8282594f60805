/*
 * Asks the session each frame whether extra moves can be taken, and switches the button object
 * only when the answer differs from its present state.
 */
#include "ui/ExtraMovesOffer.h"

#include "engine/GameObject.h"
#include "session/SessionAssistant.h"

void ExtraMovesOffer::OnEnable() {
    Show();
}

void ExtraMovesOffer::Update() {
    Show();
}

void ExtraMovesOffer::Show() {
    engine::GameObject* b = button.get();
    if (!b) return;
    const SessionAssistant* s = SessionAssistant::main;
    const bool offered = s && s->CanTakeExtraMoves();
    if (b->activeSelf() != offered) b->SetActive(offered);
}

#include "chips/Chip.h"
#include "chips/ScoreBubble.h"
#include "session/SessionAssistant.h"

// The points go to the session first and are then shown, so a missing bubble
// never costs score.
void Chip::SetScore(float s) {
    ScoreBubble::Bubbling(SessionAssistant::AddScore(s), gameObject(), id);
}

#include "board/Slot.h"
#include "chips/Chip.h"
#include "chips/ScoreBubble.h"
#include "engine/Math.h"
#include "session/SessionAssistant.h"

// Scoring of chips and cells: score units become points, the points go to the
// session first and are then shown, so a missing bubble never costs score.

namespace {

int AddPoints(float s) {
    int points = engine::Mathf::RoundToEven(static_cast<double>(SessionAssistant::scoreC) *
                                            static_cast<double>(s));
    if (SessionAssistant::main) SessionAssistant::main->score += points;
    return points;
}

}  // namespace

void Chip::SetScore(float s) {
    int points = AddPoints(s);
    ScoreBubble::Bubbling(points, gameObject(), id);
}

void Slot::SetScore(float s) {
    int points = AddPoints(s);
    ScoreBubble::Bubbling(points, gameObject());
}

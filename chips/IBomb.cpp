/*
 * Stamps a bomb with the session's event count at set-up and turns down requests while that count
 * is unchanged.
 */
#include "chips/IBomb.h"

#include "chips/Chip.h"
#include "session/SessionAssistant.h"

namespace {

std::int32_t CurrentEvent() {
    return SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
}

}  // namespace

void IBomb::MarkBirth() {
    birth = CurrentEvent();
}

bool IBomb::RefusesAtBirth(Chip* self) const {
    if (birth != CurrentEvent()) return false;
    self->destroying = false;
    return true;
}

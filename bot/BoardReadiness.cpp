#include "bot/BoardReadiness.h"

#include "engine/Time.h"
#include "session/SessionAssistant.h"

bool BoardIsReadyForMove(SessionAssistant& session) {
    if (!session.CanIWait() || !session.iteraction || session.swaping) return false;
    // The moss has its turn before the next swap is taken.
    if (session.spreadDue) return false;
    if (session.movesCount <= 0 || session.reachedTheTarget) return false;
    if (engine::Time::timeScale() == 0) return false;
    return session.FindSolutions().empty();
}

#pragma once
// The match and move searches written the plain way, walking the cells and
// chips themselves: what the game's searches must agree with, result for
// result and in the same order.

#include <optional>
#include <vector>

#include "session/Move.h"
#include "session/Solution.h"

class Slot;
class SessionAssistant;

namespace reference {

std::optional<Solution> MatchAnaliz(Slot* slot);
std::optional<Solution> MatchSquareAnaliz(Slot* slot);
std::vector<Solution> FindSolutions();
std::vector<Move> FindMoves(SessionAssistant& session);

}  // namespace reference

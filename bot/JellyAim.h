#pragma once
// On a level that asks for the jelly to be cleared, a player favours the move
// whose match lies on jelly. AimAtJelly raises each move's rating by the coats
// it takes off; on any other level it leaves the ratings as they are, so the
// bot plays those levels as it always has. It reads the board only.

#include <vector>

#include "session/Move.h"

// A line of three rates 6: a coat taken off weighs as much as a plain line.
struct JellyAimWeights {
    int perCoat = 6;
};

void AimAtJelly(std::vector<Move>& moves, const JellyAimWeights& weights = {});

#pragma once
// On a level that asks for the jelly to be cleared, a player favours the move
// whose match lies on jelly. AimAtJelly raises each move's rating by the coats
// it takes off; on any other level it leaves the ratings as they are, so the
// bot plays those levels as it always has. It reads the board only.

#include <vector>

#include "bot/CellsEmptied.h"
#include "session/Move.h"

// A line of three rates 6: a coat taken off weighs a little more than a plain
// line (measured: stronger weights win no more often; assets/levels/README.md).
struct JellyAimWeights {
    int perCoat = 8;
};

// `emptied` holds CellsEmptied of each move.
void AimAtJelly(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                const JellyAimWeights& weights = {});
void AimAtJelly(std::vector<Move>& moves, const JellyAimWeights& weights = {});

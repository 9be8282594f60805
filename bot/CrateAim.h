#pragma once
// On a level that asks for the crates to be broken, a player favours the move
// whose match lies beside a crate. AimAtCrates
// raises each move's rating by the layers it takes off the crates beside the
// cells it empties, and can add a bonus for a crate it breaks among the last
// few; on any other level it leaves the ratings as they are. It reads the
// board only.

#include <vector>

#include "bot/CellsEmptied.h"
#include "session/Move.h"

// Measured (assets/levels/README.md): the aim wins a point or two more on
// crates levels, from a weight of 4 on; a bonus for the last crates showed no
// gain the games could tell from chance, for greedy or player, so it is off
// until a finer aim at the last crates gives it something to add to.
struct CrateAimWeights {
    // Rating points per layer taken off a crate (a line of three rates 6).
    int perLayer = 8;
    // Rating points more per crate broken when it is one of the last `lastCount`.
    int last = 0;
    int lastCount = 3;
};

void AimAtCrates(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                 const CrateAimWeights& weights = {});
void AimAtCrates(std::vector<Move>& moves, const CrateAimWeights& weights = {});

#pragma once
// On a level with colour orders, a player favours the move that destroys chips
// of a colour still wanted. AimAtOrders raises each move's rating by the
// ordered chips it destroys, no more of a colour than its order still needs;
// on any other level it leaves the ratings as they are. It reads the board only.

#include <vector>

#include "bot/CellsEmptied.h"
#include "session/Move.h"

// Measured: stronger weights win no more often (assets/levels/README.md).
struct OrderAimWeights {
    // Rating points per chip still ordered (a line of three rates 6).
    int perChip = 6;
};

// `emptied` holds CellsEmptied of each move.
void AimAtOrders(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                 const OrderAimWeights& weights = {});
void AimAtOrders(std::vector<Move>& moves, const OrderAimWeights& weights = {});

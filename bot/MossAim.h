#pragma once
// On a level that asks for the moss to be cleared, a player breaks some of it
// every move they can: a move that breaks none lets it grow onto another cell.
// AimAtMoss raises each move's rating by the moss beside the cells it empties,
// and can add a bonus for breaking any at all; on any other level it leaves
// the ratings as they are. It reads the board only.

#include <vector>

#include "bot/CellsEmptied.h"
#include "session/Move.h"

// Measured (assets/levels/README.md): stronger weights win no more often; a
// cell's weight already puts a move that breaks moss far above one that does
// not, so a bonus for breaking any showed no gain and is off.
struct MossAimWeights {
    // Rating points per cell of moss broken (a line of three rates 6).
    int perCell = 8;
    // Rating points more for a move that breaks any, so that none grows.
    int stop = 0;
};

// `emptied` holds CellsEmptied of each move.
void AimAtMoss(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
               const MossAimWeights& weights = {});
void AimAtMoss(std::vector<Move>& moves, const MossAimWeights& weights = {});

#pragma once
// On a level that asks for drops, a player watches the drops and favours a
// move that clears cells under one (so it falls towards its exit) or moves it
// down itself, most of all one that lets it out. AimAtDrops raises the
// ratings of such moves by how far they bring the drops; on any other level
// it leaves them as they are. It reads the board only and draws nothing.

#include <vector>

#include "bot/CellsEmptied.h"
#include "session/Move.h"

class Slot;

// A line of three rates 6: a drop brought a cell nearer outweighs a plain line,
// as it does for a player who knows what the level asks (measured: stronger
// weights win no more often).
struct DropAimWeights {
    // Rating points per cell a drop comes nearer its exit.
    int perCell = 8;
    // Rating points more when a drop reaches its exit.
    int out = 16;
};

// Cells from `cell` down to the drop exit its chips fall to (0 on an exit), or
// -1 when the way down ends at a hole or an obstacle without one.
int StepsToDropExit(const Slot* cell);

// `emptied` holds CellsEmptied of each move.
void AimAtDrops(std::vector<Move>& moves, const std::vector<CellSet>& emptied,
                const DropAimWeights& weights = {});
void AimAtDrops(std::vector<Move>& moves, const DropAimWeights& weights = {});

#pragma once
// The cells a move's match empties, as the aims at a level's goals read them.

#include <functional>
#include <unordered_set>
#include <vector>

#include "session/Move.h"

class Slot;

using CellSet = std::unordered_set<const Slot*>;

// Its landing cell and the cells of the other matched chips with whatever
// their bombs reach; a drop is never destroyed, so its cell is left out.
// (Both swapped chips trade back after the search's trial, so the origin chip
// stands on the move's other cell.)
CellSet CellsEmptied(const Move& move);
// CellsEmptied of each move, in order: worked out once for all the aims.
std::vector<CellSet> CellsEmptiedByEach(const std::vector<Move>& moves);
// Into `out` (cleared first), each once: the cells beside an emptied one, up,
// down, left or right, that `pick` takes. A match hits an obstacle beside it
// once, however many of its cells touch it.
void CellsBeside(const CellSet& emptied, const std::function<bool(const Slot&)>& pick,
                 std::vector<const Slot*>& out);

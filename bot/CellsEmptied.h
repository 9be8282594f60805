#pragma once
// The cells a move's match empties, as the aims at a level's goals read them.

#include <unordered_set>

#include "session/Move.h"

class Slot;

// Its landing cell and the cells of the other matched chips with whatever
// their bombs reach; a drop is never destroyed, so its cell is left out.
// (Both swapped chips trade back after the search's trial, so the origin chip
// stands on the move's other cell.)
std::unordered_set<const Slot*> CellsEmptied(const Move& move);

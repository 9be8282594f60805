#pragma once
// An obstacle covering one cell. The board sees obstacles only through this.

#include "engine/Component.h"
#include "engine/Ref.h"

class Slot;

class IBlock : public engine::Component {
  public:
    // The cell covered; set by the board construction.
    engine::Ref<Slot> slot;
    // Hits left before destruction, minus one: the obstacle takes level + 1 hits.
    int level = 1;

    // Take a hit; `force` makes it count even within the current event.
    virtual void BlockCrush(bool force) = 0;
    // Whether a match in a neighbouring cell hits this obstacle.
    virtual bool CanBeCrushedByNearSlot() = 0;
    // Prepare, once the construction has set slot and level.
    virtual void Initialize() = 0;
    // Whether a chip may sit in the covered cell with the obstacle.
    virtual bool CanItContainChip() = 0;
    // The number of levels of this kind of obstacle.
    virtual int GetLevels() = 0;
    // Moss: it grows onto a neighbour after a move that broke none of it.
    virtual bool Spreads() const { return false; }
};

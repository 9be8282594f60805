#pragma once
// The record of one cell of a level; a coordinate without a record is a hole.

#include <string>

#include "board/int2.h"

struct SlotSettings {
    int2 position;
    bool generator = false;
    // A chip kind name of the rules' chip table, or empty for no chip.
    std::string chip;
    // 0: colour chosen by the first generation; k >= 1: colour group k.
    int color_id = 0;
    // Template key of the obstacle on the cell, or empty.
    std::string block_type;
    int block_level = 0;
    // Coats of jelly under the chip: 0 (none), 1 or 2.
    int jelly = 0;
    // A drop that comes to rest here leaves the board.
    bool sugarDropSlot = false;

    SlotSettings() = default;
    SlotSettings(int _x, int _y) : position(_x, _y) {}
    explicit SlotSettings(int2 _position) : position(_position) {}

    // Moss is an obstacle kind of its own: it takes the cell as a crate does,
    // but it is no crate for the goals, the cards or the counters.
    bool HasMoss() const { return block_type == kMoss; }
    bool HasCrate() const { return !block_type.empty() && !HasMoss(); }
    static constexpr const char* kMoss = "Moss";

    SlotSettings GetClone() const { return *this; }
};

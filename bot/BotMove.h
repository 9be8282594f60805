#pragma once
// One move the bot made (or, in a replay, was told to make): when, where and
// which way, and what the board looked like just before it.

#include <cstdint>
#include <string>

#include "board/Side.h"
#include "board/int2.h"

struct BotMove {
    // The frame (counted from the start of the run) in which the drag began.
    std::int64_t frame = 0;
    // The cell whose chip is dragged, and the straight side it is dragged to.
    int2 cell;
    Side direction = Side::Right;
    // The score and the moves left when the drag began.
    std::int32_t score = 0;
    std::int32_t movesBefore = 0;
    // The board was quiet (nothing busy, no swap under way) and held no match
    // waiting to be resolved when the drag began.
    bool boardWasQuiet = false;
    // A booster used instead of a move: its id ("hammer", "swap", "moves"),
    // empty for a plain move. The hammer touches `cell`; the extra moves
    // touch no cell.
    std::string booster;
};

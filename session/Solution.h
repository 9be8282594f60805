#pragma once
// One match found on the board from the point of view of its origin cell: a
// line through the cell or the 2 by 2 squares containing it.

#include <cstdint>
#include <vector>

#include "engine/Ref.h"

class Chip;

struct Solution {
    // Number of chips in `chips`.
    std::int32_t count = 0;
    // Sum of GetPotencial() over `chips`.
    std::int32_t potential = 0;
    // Colour of the match: the origin chip's id at analysis time (for a
    // universal origin, the colour it was tried as).
    std::int32_t id = 0;
    // The origin's chip first.
    std::vector<engine::Ref<Chip>> chips;
    // The origin cell.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // At least two matching chips above and below the origin together.
    bool v = false;
    // At least two matching chips left and right of the origin together.
    bool h = false;
    // A square match; then h and v are false.
    bool q = false;
};

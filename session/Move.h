#pragma once
// One candidate swap of two neighbouring chips.

#include <cstdint>
#include <optional>

#include "board/int2.h"
#include "session/Solution.h"

struct Move {
    // The cell whose chip is moved.
    int2 from;
    // The neighbouring cell, to the right of or above `from`.
    int2 to;
    // The better match the exchange would make; none when the move is useful
    // only as a bomb mix.
    std::optional<Solution> solution;
    // The move's rating; 0 before rating.
    std::int32_t potencial = 0;
};

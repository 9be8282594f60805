#pragma once
// One value per side (Null and the eight directions), indexed by Side.

#include <array>

#include "board/Side.h"

template <class T>
struct SideMap {
    std::array<T, 9> values{};

    // A value outside 1..8 addresses the Null entry.
    T& operator[](Side s) { return values[static_cast<std::size_t>(side_table::Index(s))]; }
    const T& operator[](Side s) const {
        return values[static_cast<std::size_t>(side_table::Index(s))];
    }
};

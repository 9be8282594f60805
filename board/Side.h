#pragma once
// The eight directions of the grid, and Null for "no direction".

#include <cstdint>

enum class Side : std::int32_t {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

namespace side_table {
// Indexed by the side's value; anything outside 1..8 reads as Null (entry 0).
inline constexpr int offsetX[9] = {0, 0, 0, 1, -1, 1, -1, 1, -1};
inline constexpr int offsetY[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1};
inline constexpr int Index(Side s) {
    auto v = static_cast<std::int32_t>(s);
    return v >= 1 && v <= 8 ? v : 0;
}
}  // namespace side_table

// The name of a straight side, "Top", "Bottom", "Right" or "Left"; "Null" for any other.
constexpr const char* StraightSideName(Side side) {
    switch (side) {
        case Side::Top:
            return "Top";
        case Side::Bottom:
            return "Bottom";
        case Side::Right:
            return "Right";
        case Side::Left:
            return "Left";
        default:
            return "Null";
    }
}

#pragma once
// An integer cell coordinate: x grows to the right, y upwards. Compared by value.
// Arithmetic wraps like 32-bit hardware integers, so even int2::Null can be offset.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "board/Side.h"

struct int2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr int2() = default;
    constexpr int2(std::int32_t _x, std::int32_t _y) : x(_x), y(_y) {}

    static const int2 right;
    static const int2 up;
    static const int2 left;
    static const int2 down;
    // Marks the absence of a coordinate.
    static const int2 Null;

    constexpr bool Equals(const int2& o) const { return x == o.x && y == o.y; }
    // x + y, wrapping: (1, 2) and (2, 1) collide, and dictionaries tell them apart by Equals.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) +
                                         static_cast<std::uint32_t>(y));
    }
    // Inclusive bounds on both axes.
    constexpr bool IsItHit(int min_x, int min_y, int max_x, int max_y) const {
        return min_x <= x && x <= max_x && min_y <= y && y <= max_y;
    }
    std::string ToString() const {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    constexpr int2 GetClone() const { return *this; }
};

inline constexpr int2 int2::right{1, 0};
inline constexpr int2 int2::up{0, 1};
inline constexpr int2 int2::left{-1, 0};
inline constexpr int2 int2::down{0, -1};
inline constexpr int2 int2::Null{INT32_MIN, INT32_MIN};

namespace int2_detail {
constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
}  // namespace int2_detail

constexpr bool operator==(const int2& a, const int2& b) {
    return a.Equals(b);
}
constexpr bool operator!=(const int2& a, const int2& b) {
    return !a.Equals(b);
}

constexpr int2 operator+(const int2& a, const int2& b) {
    return {int2_detail::Add(a.x, b.x), int2_detail::Add(a.y, b.y)};
}
constexpr int2 operator-(const int2& a, const int2& b) {
    return {int2_detail::Sub(a.x, b.x), int2_detail::Sub(a.y, b.y)};
}
constexpr int2 operator*(const int2& a, std::int32_t k) {
    return {int2_detail::Mul(a.x, k), int2_detail::Mul(a.y, k)};
}
constexpr int2 operator*(std::int32_t k, const int2& a) {
    return a * k;
}
constexpr int2 operator+(const int2& a, Side s) {
    int i = side_table::Index(s);
    return a + int2(side_table::offsetX[i], side_table::offsetY[i]);
}
constexpr int2 operator-(const int2& a, Side s) {
    int i = side_table::Index(s);
    return a - int2(side_table::offsetX[i], side_table::offsetY[i]);
}

// Hash containers use both coordinates: GetHashCode alone would put a whole
// diagonal of the board into one bucket, and every cell lookup would walk it.
template <>
struct std::hash<int2> {
    std::size_t operator()(const int2& v) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(v.x)) * 73856093u ^
               static_cast<std::size_t>(static_cast<std::uint32_t>(v.y)) * 19349663u;
    }
};

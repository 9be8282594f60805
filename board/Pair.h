#pragma once
// An unordered pair: (a, b) equals (b, a), and both orders hash alike.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

template <class T>
struct PairOf {
    T a{};
    T b{};

    PairOf() = default;
    PairOf(T pa, T pb) : a(std::move(pa)), b(std::move(pb)) {}

    bool Equals(const PairOf& o) const { return (a == o.a && b == o.b) || (a == o.b && b == o.a); }
    std::size_t GetHashCode() const { return std::hash<T>{}(a) + std::hash<T>{}(b); }
};

template <class T>
bool operator==(const PairOf<T>& x, const PairOf<T>& y) {
    return x.Equals(y);
}
template <class T>
bool operator!=(const PairOf<T>& x, const PairOf<T>& y) {
    return !x.Equals(y);
}

// The pair of chip kind names used by the mix table.
using Pair = PairOf<std::string>;

template <class T>
struct std::hash<PairOf<T>> {
    std::size_t operator()(const PairOf<T>& p) const noexcept { return p.GetHashCode(); }
};

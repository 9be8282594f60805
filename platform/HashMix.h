#pragma once
// One step of the 64-bit hash that the art cache's keys and the draw list's
// signatures are built from. The art cache's files are named by it: changing
// it makes every cached picture be rasterised again.

#include <cstdint>

namespace platform {

inline std::uint64_t HashMix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

}  // namespace platform

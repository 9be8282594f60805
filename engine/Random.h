#pragma once
// Seeded random streams. Game rules (colours, shuffles, hints, bonus bombs) draw
// from `Rules()`, visuals (particles, wobbles) from `Looks()`, so a headless run
// with the same seed replays exactly and a visual change never changes a game.
// The bot that stands in for a player draws from `Bot()`: a replay gives the
// recorded moves without any bot, and the rules must then see the same draws.

#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
  public:
    explicit RandomStream(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) { gen_.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32))); }
    std::uint32_t Next() { return static_cast<std::uint32_t>(gen_()); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1). Every resting chip draws one each frame: inline.
    float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

  private:
    std::mt19937 gen_;
};

class Random {
  public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t seed();
    static RandomStream& Rules();
    static RandomStream& Looks();
    static RandomStream& Bot();
};

}  // namespace engine

/*
 * Scales raw 32-bit draws to a range, and keeps the three shared streams in one static built on
 * first use, all reseeded together from a single seed.
 */
#include "engine/Random.h"

namespace engine {

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because INT_MAX - INT_MIN overflows an int. For 0 to 6, a draw of 2^31 gives
    // 3.
    std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw identical on every standard library.
    std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    // The shifted draw is at most 16777215, so the quotient reaches exactly 1.
    return minInclusive +
           (maxInclusive - minInclusive) * (static_cast<float>(Next() >> 8) / 16777215.0f);
}

namespace {
struct Streams {
    std::uint64_t seed = 1;
    RandomStream rules{1};
    RandomStream looks{0x9e3779b97f4a7c15ull};
    RandomStream bot{0xbf58476d1ce4e5b9ull};
};
Streams& streams() {
    static Streams s;
    return s;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Streams& s = streams();
    s.seed = seed;
    s.rules.Seed(seed);
    s.looks.Seed(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull);
    s.bot.Seed(seed * 0xbf58476d1ce4e5b9ull + 0x94d049bb133111ebull);
}
std::uint64_t Random::seed() {
    return streams().seed;
}
RandomStream& Random::Rules() {
    return streams().rules;
}
RandomStream& Random::Looks() {
    return streams().looks;
}
RandomStream& Random::Bot() {
    return streams().bot;
}

}  // namespace engine

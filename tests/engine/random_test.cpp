#include <gtest/gtest.h>

#include "engine/Random.h"

using namespace engine;

TEST(RandomTest, SameSeedSameDrawsAndStreamsAreIndependent) {
    // Draws from the looks stream (visuals) or the bot's stream (a stand-in
    // player) in between must leave the rules' draws as they are.
    enum class Other { None, Looks, Bot };
    auto draw = [](std::uint64_t seed, Other other) {
        Random::Seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) {
            if (other == Other::Looks) Random::Looks().Value();
            if (other == Other::Bot) Random::Bot().Range(0, 9);
            out.push_back(Random::Rules().Range(0, 6));
        }
        return out;
    };
    EXPECT_EQ(draw(7, Other::None), draw(7, Other::None));
    EXPECT_EQ(draw(7, Other::None), draw(7, Other::Looks));
    EXPECT_EQ(draw(7, Other::None), draw(7, Other::Bot));
    EXPECT_NE(draw(7, Other::None), draw(8, Other::None));
    // The bot's own choices replay with the seed too.
    Random::Seed(7);
    const int first = Random::Bot().Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Bot().Range(0, 1000000), first);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    RandomStream s(3);
    for (int i = 0; i < 2000; ++i) {
        int v = s.Range(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LT(v, 3);
        float f = s.Value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    EXPECT_EQ(s.Range(4, 4), 4);
}

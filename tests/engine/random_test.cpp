#include <gtest/gtest.h>

#include "engine/Random.h"

using namespace engine;

TEST(RandomTest, SameSeedSameDrawsAndStreamsAreIndependent) {
    auto draw = [](std::uint64_t seed, bool touchLooks) {
        Random::Seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) {
            if (touchLooks) Random::Looks().Value();  // visuals must not change the game
            out.push_back(Random::Rules().Range(0, 6));
        }
        return out;
    };
    EXPECT_EQ(draw(7, false), draw(7, false));
    EXPECT_EQ(draw(7, false), draw(7, true));
    EXPECT_NE(draw(7, false), draw(8, false));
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

#include <gtest/gtest.h>

#include "engine/input/FingerNumbers.h"

using engine::FingerNumbers;

namespace {

// Devices give fingers large, arbitrary ids; the game sees 0 for the first
// finger down and a freed number taken again by the next finger.
TEST(FingerNumbers, ANewFingerTakesTheLowestFreeNumber) {
    FingerNumbers fingers;
    EXPECT_EQ(fingers.Number(9001, true), 0);
    EXPECT_EQ(fingers.Number(-5, true), 1);
    EXPECT_EQ(fingers.Number(77, true), 2);
    EXPECT_EQ(fingers.Number(9001, true), 0) << "a finger down keeps its number";
    fingers.Release(9001);
    EXPECT_EQ(fingers.Number(9001, false), -1) << "a lifted finger has no number";
    EXPECT_EQ(fingers.Number(42, true), 0);
    fingers.Release(-5);
    EXPECT_EQ(fingers.Number(43, true), 1);
    fingers.Clear();
    EXPECT_EQ(fingers.Number(77, false), -1);
    EXPECT_EQ(fingers.Number(77, true), 0);
}

TEST(FingerNumbers, AMoveOrLiftOfAFingerNeverDownIsIgnored) {
    FingerNumbers fingers;
    EXPECT_EQ(fingers.Number(3, false), -1);
    EXPECT_EQ(fingers.Number(3, true), 0) << "asking did not reserve a number";
}

}  // namespace

/*
 * Checks the wording of level goals: singular and plural counts, two goals joined by "and", and an
 * empty text when nothing is left.
 */
#include <gtest/gtest.h>

#include "board/LevelProfile.h"
#include "ui/GoalText.h"

namespace {

TEST(GoalText, WhatWasLeftReadsAsASentence) {
    struct Case {
        int crates, drops;
        const char* text;
    };
    for (const Case& c :
         {Case{2, 0, "2 crates left"}, Case{1, 0, "1 crate left"}, Case{0, 1, "1 drop left"},
          Case{1, 4, "1 crate and 4 drops left"}, Case{0, 0, ""}})
        EXPECT_EQ(goaltext::Left(c.crates, c.drops), c.text) << c.crates << " " << c.drops;
}

TEST(GoalText, TheSentenceNamesEachGoalOfTheLevel) {
    LevelProfile level;
    level.firstStarScore = 250;
    level.limit = 1;
    // Only one of the three slots gets a block, so the crate count is 1 and the sentence needs its
    // singular form.
    level.slots->resize(3);
    (*level.slots)[1].block_type = "Block";
    level.goals = {"crates"};
    EXPECT_EQ(goaltext::Sentence(level), "Break the crate and reach 250 points. You have 1 move.");
    level.goals = {"drops"};
    level.targetSugarDropsCount = 1;
    EXPECT_EQ(goaltext::Sentence(level),
              "Bring 1 drop down and reach 250 points. You have 1 move.");
}

}  // namespace

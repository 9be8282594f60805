#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Level.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/Random.h"
#include "game/session/SessionWorld.h"

namespace {

using Pages = std::vector<std::string>;

void OneLevel(SessionWorld& s, std::vector<std::string> goals, int first) {
    Level::all.clear();
    s.w.level->level = 1;
    Level::all[1] = s.w.level;
    s.w.level->goals = std::move(goals);
    s.w.level->firstStarScore = first;
    s.w.level->secondStarScore = first + 500;
    s.w.level->thirdStarScore = first + 1000;
}

bool Ended(const SessionWorld& s) {
    return s.Shown("YouWin") || s.Shown("YouWinBestScore") || s.Shown("YouLose");
}

// Swapping the G at (2, 0) with the R at (3, 0) makes three reds on the bottom
// row, which hits the crate above the middle red.
struct CrateCase {
    const char* name;
    std::vector<std::string> board;
    int first;
    bool won;
};

class CratesLevel : public ::testing::TestWithParam<CrateCase> {};

TEST_P(CratesLevel, IsWonOnlyOnceTheLastCrateBreaksWithTheScore) {
    const CrateCase& c = GetParam();
    SessionWorld s;
    s.StartOn(c.board);
    OneLevel(s, {"crates"}, c.first);
    s.w.session->movesCount = 1;
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    ASSERT_TRUE(s.StepUntil([&] { return Ended(s); }, 30));
    if (c.won) {
        // A first win is a new best.
        EXPECT_EQ(s.pages(), (Pages{"Field", "TargetIsReached", "Field", "YouWinBestScore"}));
        EXPECT_EQ(SessionAssistant::CratesLeft(), 0);
    } else {
        EXPECT_EQ(s.pages(), (Pages{"Field", "YouLose"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CratesLevel,
    ::testing::Values(
        CrateCase{"LastCrateBroken", {"bybpo", "BYOPG", "YO#BG", "RRGRB"}, 3, true},
        CrateCase{"ACrateLeft", {"bybpo", "#YOPG", "YO#BG", "RRGRB"}, 3, false},
        CrateCase{"CratesBrokenScoreShort", {"bybpo", "BYOPG", "YO#BG", "RRGRB"}, 500, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CratesLevel, EndsAsSoonAsTheGoalIsMetWithMovesLeft) {
    SessionWorld s;
    s.StartOn({"bybpo", "BYOPG", "YO#BG", "RRGRB"});
    OneLevel(s, {"crates"}, 3);
    s.w.session->movesCount = 10;
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("TargetIsReached"); }, 5));
    // The moves left become bonus bombs, as after a third star.
    EXPECT_EQ(s.w.session->movesCount, 9);
}

// Two drops over an empty column (one cell wide, so no chip slides in before
// them) fall to the exit at its foot and leave one after the other.
TEST(DropsLevel, CountsDropsOutThroughTheExitAndIsWonOnTheLast) {
    SessionWorld s;
    s.StartOn({"$", "$", "-", "-"});
    OneLevel(s, {"drops"}, 0);
    s.w.level->targetSugarDropsCount = 2;
    s.w.SlotAt(0, 0)->sugarDropSlot = true;
    EXPECT_EQ(s.w.session->DropsLeft(), 2);

    ASSERT_TRUE(s.StepUntil([&] { return s.w.session->sugarDropsCollected == 1; }, 3));
    EXPECT_EQ(s.w.session->DropsLeft(), 1);
    EXPECT_FALSE(s.w.session->GoalsMet());
    ASSERT_TRUE(s.StepUntil([&] { return s.w.session->sugarDropsCollected == 2; }, 3));
    EXPECT_TRUE(s.w.session->GoalsMet());
    ASSERT_TRUE(s.StepUntil([&] { return Ended(s); }, 30));
    EXPECT_TRUE(s.Shown("YouWin") || s.Shown("YouWinBestScore"));
    EXPECT_EQ(s.w.session->sugarDropsCollected, 2);
}

TEST(DropsLevel, ADropStopsOnAnExitAboveOtherCells) {
    SessionWorld s;
    s.StartOn({"$", "-", "-"});
    OneLevel(s, {"drops"}, 0);
    s.w.level->targetSugarDropsCount = 3;
    s.w.SlotAt(0, 1)->sugarDropSlot = true;
    ASSERT_TRUE(s.StepUntil([&] { return s.w.session->sugarDropsCollected == 1; }, 3));
    // It left from the exit, not from the empty cell under it.
    s.StepSeconds(0.5f);
    EXPECT_EQ(s.w.ChipAt(0, 0), nullptr);
}

TEST(DropsLevel, GeneratorsReleaseDropsOnlyWhileMoreAreWanted) {
    SessionWorld s;
    s.StartOn({"$RG", "RGB"});
    OneLevel(s, {"drops"}, 0);
    s.w.level->sugarDropRate = 1;
    s.w.level->targetSugarDropsCount = 2;
    EXPECT_TRUE(s.w.session->ReleaseSugarDrop());  // one on the board, two wanted
    s.w.session->sugarDropsCollected = 1;
    EXPECT_FALSE(s.w.session->ReleaseSugarDrop());  // the one on the board is the last
    s.w.level->sugarDropRate = 0.0001f;
    s.w.session->sugarDropsCollected = 0;
    EXPECT_FALSE(s.w.session->ReleaseSugarDrop());

    // A level without the goal draws nothing from the rules stream, so games of
    // other levels stay as they were.
    s.w.level->goals = {"crates"};
    s.w.level->sugarDropRate = 1;
    engine::Random::Seed(7);
    EXPECT_FALSE(s.w.session->ReleaseSugarDrop());
    const std::uint32_t next = engine::Random::Rules().Next();
    engine::Random::Seed(7);
    EXPECT_EQ(engine::Random::Rules().Next(), next);
}

TEST(DropsLevel, AGeneratorMakesTheDropIntoItsCell) {
    SessionWorld s;
    s.StartOn({"^RG", "-GB", "-BR"});
    OneLevel(s, {"drops"}, 0);
    s.w.level->sugarDropRate = 1;
    s.w.level->targetSugarDropsCount = 1;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            Chip* c = s.w.ChipAt(0, 0);
            return c && c->chipType == "Sugar";
        },
        3));
    // Only one: the rest of the column fills with plain chips.
    s.StepSeconds(0.5f);
    EXPECT_NE(s.w.ChipAt(0, 2), nullptr);
    EXPECT_EQ(s.w.ChipAt(0, 1)->chipType, "SimpleChip");
}

// A single row, so nothing falls: the bomb goes off next to the drop.
struct BombCase {
    const char* name;
    std::vector<std::string> board;
    int bombX;
};

class DropUnderFire : public ::testing::TestWithParam<BombCase> {};

TEST_P(DropUnderFire, ADropIsNeverDestroyed) {
    const BombCase& c = GetParam();
    SessionWorld s;
    s.StartOn(c.board);
    Chip* drop = nullptr;
    for (int x = 0; x < static_cast<int>(c.board[0].size()); ++x)
        if (Chip* chip = s.w.ChipAt(x, 0); chip && chip->chipType == "Sugar") drop = chip;
    ASSERT_TRUE(drop);
    s.w.session->EventCounter();
    s.w.ChipAt(c.bombX, 0)->DestroyChip();
    s.StepSeconds(1.5f);
    ASSERT_TRUE(drop->slot.get());
    EXPECT_FALSE(drop->destroying);
    EXPECT_EQ(s.w.Picture()[0].find('$'), static_cast<std::size_t>(drop->slot->x()));
}

INSTANTIATE_TEST_SUITE_P(Bombs, DropUnderFire,
                         ::testing::Values(BombCase{"AreaBomb", {"G$*BY"}, 2},
                                           BombCase{"LineBomb", {"G$GB+"}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

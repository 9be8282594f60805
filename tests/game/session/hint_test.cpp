#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "chips/Chip.h"
#include "game/session/SessionWorld.h"

namespace {

// The board's chips that are flashing, as cells.
std::set<std::pair<int, int>> Flashing(const TestWorld& w, int width, int height) {
    std::set<std::pair<int, int>> out;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (Chip* c = w.ChipAt(x, y); c && c->IsPlaying("Flashing")) out.insert({x, y});
    return out;
}

void StopFlashing(const TestWorld& w, int width, int height) {
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (Chip* c = w.ChipAt(x, y)) c->Stop("Flashing");
}

// One useful move: the R at (3, 1) to the left makes three reds on the top row.
const std::vector<std::string> kOneMove{"RRGR",  //
                                        "GBYB"};
const std::set<std::pair<int, int>> kOneMoveChips{{0, 1}, {1, 1}, {3, 1}};

TEST(Hint, ShowsTheMatchOfTheOnlyMoveAfterFiveSecondsOfRest) {
    SessionWorld s;
    s.StartOn(kOneMove);
    // The hint task first waits a second, then for five seconds of a quiet board.
    s.StepSeconds(5.8f);
    EXPECT_TRUE(Flashing(s.w, 4, 2).empty());
    s.StepSeconds(0.5f);
    EXPECT_EQ(Flashing(s.w, 4, 2), kOneMoveChips);
}

TEST(Hint, OneHintPerEvent) {
    SessionWorld s;
    s.StartOn(kOneMove);
    ASSERT_TRUE(s.StepUntil([&] { return !Flashing(s.w, 4, 2).empty(); }, 7));
    StopFlashing(s.w, 4, 2);
    // Nothing happened on the board: no second hint, however long the player waits.
    s.StepSeconds(12);
    EXPECT_TRUE(Flashing(s.w, 4, 2).empty());
    // An event ends the old hint and allows the next one after five quiet seconds.
    s.w.session->EventCounter();
    s.StepSeconds(5.2f);
    EXPECT_EQ(Flashing(s.w, 4, 2), kOneMoveChips);
}

TEST(Hint, TheFlashEndsWithTheNextEvent) {
    SessionWorld s;
    s.StartOn(kOneMove);
    ASSERT_TRUE(s.StepUntil([&] { return !Flashing(s.w, 4, 2).empty(); }, 7));
    s.w.session->EventCounter();
    // The clip finishes its current cycle, then stops.
    s.StepSeconds(2);
    EXPECT_TRUE(Flashing(s.w, 4, 2).empty());
}

TEST(Hint, AMixWithoutAMatchFlashesItsTwoChips) {
    SessionWorld s;
    s.StartOn({"*X",  //
               "GB"},
              {{'X', {"CrossBombBlue"}}});
    ASSERT_EQ(s.w.session->FindMoves().size(), 1u);
    s.StepSeconds(6.3f);
    EXPECT_EQ(Flashing(s.w, 2, 2), (std::set<std::pair<int, int>>{{0, 1}, {1, 1}}));
}

TEST(Hint, NoneWhileTheSessionIsNotLive) {
    SessionWorld s;
    s.StartOn(kOneMove);
    s.w.session->isPlaying = false;
    s.StepSeconds(8);
    EXPECT_TRUE(Flashing(s.w, 4, 2).empty());
    s.w.session->ShowHint();
    EXPECT_TRUE(Flashing(s.w, 4, 2).empty());
}

}  // namespace

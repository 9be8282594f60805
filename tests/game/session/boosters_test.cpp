/*
 * Plays the hammer and the free swap on small picture boards and checks what they do to the board,
 * the stock in the profile, the move count and the picked booster. Start lays out a board, gives
 * the player two of each booster and leaves ten moves. A test then calls UseHammer on a cell, or
 * SelectBooster followed by Chip::Swap, and lets the board settle before reading it. The boards
 * bring in no new chips, so a lower chip count shows exactly what was destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "game/TestWorld.h"
#include "map/ProfileAssistant.h"

namespace {

// A board with a player who holds two of each booster; the session is live
// with moves to spare, and matches resolve as in a game.
class BoosterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store is shared by the whole process, so anything another test saved would be read
        // into this profile unless it is emptied first.
        engine::Prefs::Shared().Close();
        engine::Prefs::Shared().DeleteAll();
        profile = w.scene.CreateObject("ProfileAssistant")->AddComponent<ProfileAssistant>();
    }
    void TearDown() override { engine::Prefs::Shared().DeleteAll(); }

    // The order matters: the stock is written after the step in which the profile loads, or
    // loading could overwrite it. Calling this again on the same world gives a new board with full
    // stock and moves, which the hammer cases rely on.
    void Start(const std::vector<std::string>& rows, const TestWorld::Legend& extra = {}) {
        w.Board(rows, extra);
        w.Step();  // the profile reads the (empty) store here
        profile->local_profile.boosters = {2, 2, 2};
        w.Play();
        w.session->movesCount = 10;
        w.session->StartTask(w.session->FindingSolutionsRoutine());
    }
    int InHand(Booster b) const { return profile->local_profile.BoosterCount(b); }
    // Two seconds of game time let chips break, fall or swap back, so the checks read a resting
    // board.
    void Settle() { w.StepSeconds(2); }

    TestWorld w;
    ProfileAssistant* profile = nullptr;
};

// No three of a colour anywhere, and none after any one chip leaves.
const std::vector<std::string> kQuiet = {"RGBY", "GBYR", "BYRG"};

// Chips on the board, drops and stones included.
int Chips(const TestWorld& t) {
    int n = 0;
    for (const std::string& row : t.Picture())
        for (char c : row) n += c != '-' && c != '#' && c != '.';
    return n;
}

// Column x counts from the left and row y from the bottom, while the board strings run from the
// top: in {"R2B", "GBR"} the cell (1, 1) is the 2.
struct HammerCase {
    const char* name;
    std::vector<std::string> board;
    int x, y;
    bool taken;
    // What the board must show afterwards, given the world.
    std::function<void(TestWorld&)> check;
};

// A digit on the board is the crate's level and # is level 0, which takes one last hit. In the
// bomb case 12 chips must drop below 7, so at least six go, the bomb among them.
TEST_F(BoosterTest, TheHammerBreaksOneChipOrOneLayerAndRefusesWhatCannotBreak) {
    const std::vector<HammerCase> cases = {
        {"a plain chip",
         {"RGB", "GBR", "BRG"},
         1,
         1,
         true,
         [](TestWorld& t) { EXPECT_EQ(Chips(t), 8) << "that one, and no other"; }},
        {"an area bomb goes off",
         {"RGBY", "G*YR", "BYRG"},
         1,
         1,
         true,
         [](TestWorld& t) { EXPECT_LT(Chips(t), 12 - 5) << "the bomb took its neighbours"; }},
        {"a crate of three hits loses one",
         {"R2B", "GBR"},
         1,
         1,
         true,
         [](TestWorld& t) {
             // A failed ASSERT_TRUE returns from this lambda alone: it keeps a missing block from
             // being dereferenced, and the loop's own checks still run.
             ASSERT_TRUE(t.SlotAt(1, 1)->block);
             EXPECT_EQ(t.SlotAt(1, 1)->block->level, 1);
         }},
        {"a crate of two hits loses one",
         {"R1B", "GBR"},
         1,
         1,
         true,
         [](TestWorld& t) {
             ASSERT_TRUE(t.SlotAt(1, 1)->block);
             EXPECT_EQ(t.SlotAt(1, 1)->block->level, 0);
         }},
        {"a crate of one hit goes",
         {"R#B", "GBR"},
         1,
         1,
         true,
         [](TestWorld& t) { EXPECT_FALSE(t.SlotAt(1, 1)->block); }},
        {"moss goes, and the crate beside it keeps its layers",
         {"R~1", "GBR"},
         1,
         1,
         true,
         [](TestWorld& t) {
             EXPECT_FALSE(t.SlotAt(1, 1)->HasMoss());
             ASSERT_TRUE(t.SlotAt(2, 1)->block);
             EXPECT_EQ(t.SlotAt(2, 1)->block->level, 1);
         }},
        {"a stone",
         {"RGB", "G@R", "BRG"},
         1,
         1,
         true,
         [](TestWorld& t) {
             // Every row is searched because the chip above may fall into the stone's cell.
             for (const std::string& row : t.Picture()) EXPECT_EQ(row.find('@'), std::string::npos);
         }},
        {"a drop is never broken",
         {"RGB", "G$R", "BRG"},
         1,
         1,
         false,
         [](TestWorld& t) { EXPECT_EQ(t.Picture()[1], "G$R"); }},
        {"an empty cell", {"R-B", "GBR"}, 1, 1, false, [](TestWorld&) {}},
    };
    for (const HammerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.board);
        // Taken before the blow, since a Ref turns false once its chip is destroyed. Over a crate
        // it is empty from the start.
        engine::Ref<Chip> hit = w.ChipAt(c.x, c.y);
        const int moves = w.session->movesCount;
        EXPECT_EQ(w.session->UseHammer(w.SlotAt(c.x, c.y)), c.taken);
        Settle();
        c.check(w);
        if (c.taken) {
            EXPECT_FALSE(hit) << "the chip under the hammer, if any, is gone";
        }
        EXPECT_EQ(w.session->movesCount, moves) << "a booster uses no move";
        EXPECT_EQ(InHand(Booster::Hammer), c.taken ? 1 : 2);
        EXPECT_EQ(w.session->boostersUsed[BoosterIndex(Booster::Hammer)], c.taken ? 1 : 0);
        // The cases share one session and Start does not clear this tally itself, so it is zeroed
        // to let the next case expect 1 again.
        w.session->boostersUsed = {};
    }
}

TEST_F(BoosterTest, TheHammerPeelsOneCoatOfJellyWithItsChip) {
    Start({"RGB", "GBR", "BRG"});
    w.Jelly({"000", "020", "000"});
    ASSERT_TRUE(w.session->UseHammer(w.SlotAt(1, 1)));
    Settle();
    EXPECT_EQ(w.SlotAt(1, 1)->jelly, 1);
}

// One obstacle at a time is set up and then removed, so no refusal can be owed to an earlier one.
// The final success on the same cell shows that it could be hit all along.
TEST_F(BoosterTest, TheHammerWaitsForARestingBoardAndAPlayerWhoHoldsOne) {
    Start(kQuiet);
    EXPECT_FALSE(w.session->UseHammer(nullptr));  // a hole
    // The busy chip is not the target: one chip in motion anywhere holds the hammer back.
    w.ChipAt(0, 0)->setBusy(true);
    EXPECT_FALSE(w.session->UseHammer(w.SlotAt(2, 1)));
    w.ChipAt(0, 0)->setBusy(false);
    profile->local_profile.boosters = {0, 2, 2};
    EXPECT_FALSE(w.session->UseHammer(w.SlotAt(2, 1)));
    profile->local_profile.boosters = {2, 2, 2};
    w.session->movesCount = 0;  // the level is ending
    EXPECT_FALSE(w.session->UseHammer(w.SlotAt(2, 1)));
    w.session->movesCount = 10;
    EXPECT_TRUE(w.session->UseHammer(w.SlotAt(2, 1)));
}

TEST_F(BoosterTest, AFreeSwapKeepsAnExchangeWithoutAMatchAndUsesNoMove) {
    Start(kQuiet);
    ASSERT_TRUE(w.session->SelectBooster(Booster::FreeSwap));
    // The pointers follow the chips, not the cells, so they tell a kept exchange from one that
    // swapped back. No match forms here, so both chips stay alive.
    Chip* a = w.ChipAt(0, 0);
    Chip* b = w.ChipAt(1, 0);
    Chip::Swap(a, Side::Right);
    Settle();
    EXPECT_EQ(w.ChipAt(1, 0), a);
    EXPECT_EQ(w.ChipAt(0, 0), b);
    EXPECT_EQ(w.session->movesCount, 10);
    EXPECT_EQ(InHand(Booster::FreeSwap), 1);
    EXPECT_FALSE(w.session->selectedBooster) << "spent, it is let go";

    // The same exchange without the booster swaps back and costs nothing.
    Chip::Swap(a, Side::Left);
    // With the booster spent, the exchange makes no match and is undone, leaving the chips where
    // the free swap put them.
    Settle();
    EXPECT_EQ(w.ChipAt(1, 0), a);
    EXPECT_EQ(InHand(Booster::FreeSwap), 1);
}

TEST_F(BoosterTest, AFreeSwapThatMakesAMatchResolvesItAsAnySwapWould) {
    Start({"RRGY", "GBRB", "BYGG"});
    ASSERT_TRUE(w.session->SelectBooster(Booster::FreeSwap));
    // The red at (2, 1) trades with the green above it, turning RRGY into RRRY. The reds lie in
    // the top row, so nothing falls into the gap and the lower rows stay as swapped.
    Chip::Swap(w.ChipAt(2, 1), Side::Top);  // three reds along the top
    Settle();
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"---Y", "GBGB", "BYGG"}));
    EXPECT_GT(w.session->score, 0);
    EXPECT_EQ(w.session->movesCount, 10);
    EXPECT_EQ(InHand(Booster::FreeSwap), 1);
}

TEST_F(BoosterTest, AFreeSwapOffTheBoardOrOntoACrateIsRefusedAndKeepsTheBooster) {
    Start({"R#BY", "GBYR", "BYRG"});
    ASSERT_TRUE(w.session->SelectBooster(Booster::FreeSwap));
    Chip::Swap(w.ChipAt(0, 0), Side::Left);   // past the edge
    Chip::Swap(w.ChipAt(0, 2), Side::Right);  // onto the crate
    Chip::Swap(w.ChipAt(1, 1), Side::Top);    // a crate holds no chip to trade
    Settle();
    EXPECT_EQ(InHand(Booster::FreeSwap), 2);
    EXPECT_EQ(w.session->selectedBooster, Booster::FreeSwap) << "still picked";
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"R#BY", "GBYR", "BYRG"}));
}

TEST_F(BoosterTest, PickingTogglesAndIsRefusedWithoutStockOrForTheExtraMoves) {
    Start(kQuiet);
    EXPECT_TRUE(w.session->SelectBooster(Booster::Hammer));
    EXPECT_EQ(w.session->selectedBooster, Booster::Hammer);
    EXPECT_TRUE(w.session->SelectBooster(Booster::FreeSwap));
    EXPECT_EQ(w.session->selectedBooster, Booster::FreeSwap);
    // Letting go also returns true, so the result means the request was accepted, not that a
    // booster is now picked.
    EXPECT_TRUE(w.session->SelectBooster(Booster::FreeSwap));
    EXPECT_FALSE(w.session->selectedBooster) << "the same again lets it go";
    // Refused although two are in stock, so the kind of booster decides here and not the count.
    EXPECT_FALSE(w.session->SelectBooster(Booster::ExtraMoves));
    EXPECT_FALSE(w.session->selectedBooster);
    profile->local_profile.boosters = {0, 2, 2};
    EXPECT_FALSE(w.session->SelectBooster(Booster::Hammer));
    EXPECT_FALSE(w.session->selectedBooster);
}

}  // namespace

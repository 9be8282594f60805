/*
 * Lays out small boards as pictures, sets off a line bomb by DestroyChip or by a mix message,
 * steps simulated time and compares what is left. The first picture row is the top of the board,
 * so its last row is y = 0. Bombs refuse destruction in the event they were born in, so tests that
 * go through DestroyChip first advance the session's event count. Chip::busyList is shared state
 * that outlives a single chip, and many tests end by requiring it to be empty, since a chip left
 * in it would keep the board from becoming quiet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <map>

#include "chips/CrossBomb.h"
#include "chips/SimpleBomb.h"
#include "engine/Time.h"
#include "game/TestWorld.h"

namespace {

using Picture = std::vector<std::string>;

// Nine by nine with no two equal neighbours in a row; the line bomb at (4, 4).
const Picture kBoard9 = {"RGBYPORGB",  //
                         "GBYPORGBY",  //
                         "BYPORGBYP",  //
                         "YPORGBYPO",  //
                         "PORG+YPOR",  //
                         "ORGBYPORG",  //
                         "RGBYPORGB",  //
                         "GBYPORGBY",  //
                         "BYPORGBYP"};

// Gives null both for an empty cell and for a chip without a CrossBomb component, so one ASSERT_NE
// at the caller covers either mistake in a board picture.
CrossBomb* BombAt(TestWorld& w, int x, int y) {
    Chip* c = w.ChipAt(x, y);
    return c ? c->GetComponent<CrossBomb>() : nullptr;
}

// Which cells of a 9 x 9 board are empty, as a picture of '.' (cleared) and 'o'.
Picture Cleared(TestWorld& w) {
    Picture out;
    // Runs from y = 8 down to 0 so that the rows come out in the order the board pictures use, top
    // row first.
    for (int y = 8; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 9; ++x) row.push_back(w.ChipAt(x, y) ? 'o' : '.');
        out.push_back(row);
    }
    return out;
}

// A row bomb in column 2 of a 9-wide board: waves 1 to 6 to the right and 1
// to 2 to the left, one cell per 0.02 s; every chip on the row is frozen when
// the bomb goes off; busy is released no earlier than 7 x 0.02 + 0.1 s later.
TEST(CrossBomb, ARowBombSendsItsWavesToBothEdgesAndThenLetsGo) {
    TestWorld w;
    // Five frames fit into one 0.02 s wave, so the tolerance of one frame used below cannot
    // confuse a wave with the next.
    w.dt = 0.004f;
    w.Board({"GBYPORGBY",  //
             "RG+BYPORG",  //
             "BYPORGBYP"});
    CrossBomb* bomb = BombAt(w, 2, 1);
    ASSERT_NE(bomb, nullptr);
    // Narrows the bomb to a row before it goes off; the arm objects of the other directions must
    // then be gone, which the SideTop lookup checks.
    bomb->sides = {Side::Left, Side::Right};
    // The chip leaves its cell at once but its object lives on for a while. The Ref keeps track of
    // it after ChipAt can no longer find it, and turns false when it is removed, which ends the
    // frame loop.
    engine::Ref<Chip> self = bomb->chip();
    w.session->EventCounter();

    std::map<int, engine::Ref<Chip>> row;
    for (int x = 0; x < 9; ++x)
        if (x != 2) row[x] = w.ChipAt(x, 1);
    const double start = engine::Time::time();
    self->DestroyChip();
    // Checked before any Step: the freeze has to happen inside DestroyChip itself, not when the
    // wave arrives.
    for (auto& [x, c] : row) EXPECT_TRUE(c->busy()) << "not frozen: column " << x;
    EXPECT_EQ(w.ChipAt(2, 1), nullptr);
    EXPECT_EQ(self->gameObject()->Find("SideTop"), nullptr);
    EXPECT_NE(self->gameObject()->Find("SideLeft"), nullptr);

    std::map<int, double> reached;
    double released = -1;
    // At most 200 x 0.004 = 0.8 s, well beyond the expected release at 0.24 s, so a bomb that
    // never lets go fails the checks instead of hanging the test.
    for (int frame = 0; frame < 200 && self; ++frame) {
        w.Step();
        // Keeps the first frame in which a chip is seen being destroyed; the null check is needed
        // because chips vanish while the loop is still running.
        for (auto& [x, c] : row)
            if (c && c->destroying && !reached.count(x)) reached[x] = engine::Time::time() - start;
        if (released < 0 && !self->busy()) released = engine::Time::time() - start;
    }
    ASSERT_EQ(reached.size(), 8u);
    for (auto& [x, at] : reached) {
        SCOPED_TRACE(x);
        // The distance sets the wave: column 8 is 6 cells away and must be reached between 0.12
        // and 0.124 s. The 1e-6 absorbs rounding in the summed frame times.
        const int d = std::abs(x - 2);
        EXPECT_GE(at, 0.02 * d - 1e-6);
        EXPECT_LT(at, 0.02 * d + w.dt + 1e-6);
    }
    // 0.24 s at the earliest and under 0.252 s. If busy was never released, the initial -1 fails
    // this lower bound.
    EXPECT_GE(released, 7 * 0.02 + 0.1 - 1e-6);
    EXPECT_LT(released, 7 * 0.02 + 0.1 + 3 * w.dt);
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"GBYPORGBY",  //
                                    "---------",  //
                                    "BYPORGBYP"}));
    // Eight chips at 3 points; the bomb itself adds nothing.
    EXPECT_EQ(w.session->score, 8 * 3);
    EXPECT_TRUE(Chip::busyList.empty());
}

// The wave to the right meets a gap at (3, 2) and must still clear the B at (4, 2). The same bomb
// also clears the P above it and the Y below it, so gaps on one branch do not disturb the others.
TEST(CrossBomb, CellsWithoutSlotsAreSkippedAndTheWaveGoesOn) {
    TestWorld w;
    w.Board({"GB.YP",  //
             "R.PRG",  //
             "..+.B",  //
             "G.YRP",  //
             "RB.GY"});
    w.session->EventCounter();
    w.ChipAt(2, 2)->DestroyChip();
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"GB.YP",  //
                                    "R.-RG",  //
                                    "..-.-",  //
                                    "G.-RP",  //
                                    "RB.GY"}));
    EXPECT_TRUE(Chip::busyList.empty());
}

// Leaves out the EventCounter call, so the bomb is still in its birth event. The refusal must be
// complete: no destroying flag and no busy entry left behind.
TEST(CrossBomb, RefusesDestructionInItsBirthEvent) {
    TestWorld w;
    w.Board({"R+G"});
    w.ChipAt(1, 0)->DestroyChip();
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"R+G"}));
    EXPECT_FALSE(w.ChipAt(1, 0)->destroying);
    EXPECT_TRUE(Chip::busyList.empty());
}

// Still falling when destroyed: it first slides to its cell's centre at 10 units
// per second, and only then goes off.
TEST(CrossBomb, AFallingBombGoesOffFromItsCellCentre) {
    TestWorld w;
    w.Board({"R+G"});
    Chip* self = w.ChipAt(1, 0);
    // Lifts the chip 0.3 above its cell's centre. At 1/60 s a frame it sinks by about 0.167, so it
    // is at 0.133 after one frame and held at 0 after the second.
    self->transform().localPosition = {0, 0.3f, 0};
    Chip* left = w.ChipAt(0, 0);
    w.session->EventCounter();
    self->DestroyChip();
    EXPECT_TRUE(self->busy());
    for (int frame = 1; self->transform().localPosition.y > 0; ++frame) {
        ASSERT_LT(frame, 100);
        EXPECT_FALSE(left->busy()) << "went off before reaching the centre";
        // The bomb keeps its cell during the whole slide, so nothing else can be placed there
        // before it goes off.
        EXPECT_EQ(w.ChipAt(1, 0), self);
        w.Step();
        EXPECT_NEAR(self->transform().localPosition.y,
                    std::max(0.0f, 0.3f - 10 * w.dt * static_cast<float>(frame)), 1e-5f);
    }
    EXPECT_FALSE(left->busy());
    w.Step();  // the frame after it arrived
    EXPECT_EQ(w.ChipAt(1, 0), nullptr) << "the cell is freed as it goes off";
    EXPECT_TRUE(left->busy());
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"---"}));
}

TEST(CrossBomb, LineMixMakesARowBombClearItsColumnToo) {
    TestWorld w;
    w.Board({"RGBYP",  //
             "GBYPO",  //
             "BY+RG",  //
             "YPOGB",  //
             "PORBY"});
    CrossBomb* bomb = BombAt(w, 2, 2);
    bomb->sides = {Side::Left, Side::Right};
    w.session->EventCounter();
    // The cast makes the std::any hold a Chip*; a bare nullptr would store a std::nullptr_t
    // instead. The mix has to work without a partner chip.
    ASSERT_TRUE(bomb->gameObject()->SendMessage("LineMix", std::any(static_cast<Chip*>(nullptr))));
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"RG-YP",  //
                                    "GB-PO",  //
                                    "-----",  //
                                    "YP-GB",  //
                                    "PO-BY"}));
}

TEST(CrossBomb, EndangersItsBranchesAndRatesAFullCross) {
    TestWorld w;
    w.Board({"RGBYPORGB",  //
             "GBYPORGBY",  //
             "BYPORGBYP",  //
             "YPORGBYPO",  //
             "PO+GRYPOR",  //
             "ORGBYPORG",  //
             "RGBYPORGB",  //
             "GBYPORGBY"});
    Chip* bomb = w.ChipAt(2, 3);
    EXPECT_EQ(bomb->GetPotencial(1), 16) << "9 + 8 - 1 on a 9 by 8 level";
    std::vector<Chip*> stack;
    // The row and the column share the bomb's own cell, so 16 entries also show that the bomb is
    // listed once.
    bomb->GetDangeredChips(stack);
    EXPECT_EQ(stack.size(), 16u);
    EXPECT_EQ(stack.front(), bomb);
}

// With an area bomb: the ring of eight and bands three cells wide along every
// branch to the edges.
TEST(CrossSimpleMix, ClearsBandsThreeCellsWideAlongEachBranch) {
    TestWorld w;
    w.Board(kBoard9);
    Chip* bomb = w.ChipAt(4, 4);
    // No EventCounter call comes first: unlike DestroyChip, the mix sets the bomb off even in its
    // birth event.
    ASSERT_TRUE(
        bomb->gameObject()->SendMessage("CrossSimpleMix", std::any(static_cast<Chip*>(nullptr))));
    EXPECT_TRUE(bomb->busy());
    EXPECT_EQ(w.session->eventCount, 1);
    w.StepSeconds(2);
    // Rows 3 to 5 and columns 3 to 5 are cleared, 27 + 27 - 9 = 45 cells. The ring of eight lies
    // within these bands.
    EXPECT_EQ(Cleared(w), (Picture{"ooo...ooo",  //
                                   "ooo...ooo",  //
                                   "ooo...ooo",  //
                                   ".........",  //
                                   ".........",  //
                                   ".........",  //
                                   "ooo...ooo",  //
                                   "ooo...ooo",  //
                                   "ooo...ooo"}));
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST(CrossSimpleMix, ARowBombKeepsOnlyItsOwnWavesAndBands) {
    TestWorld w;
    w.Board(kBoard9);
    CrossBomb* bomb = BombAt(w, 4, 4);
    bomb->sides = {Side::Left, Side::Right};
    bomb->CrossSimpleMix(nullptr);
    // Looked up before any Step, so the effect must exist, with its unused waves already removed,
    // when CrossSimpleMix returns.
    engine::GameObject* effect = w.scene.FindByName("SimpleCrossMixEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Find("WaveTop"), nullptr);
    EXPECT_EQ(effect->Find("WaveBottom"), nullptr);
    EXPECT_NE(effect->Find("WaveLeft"), nullptr);
    EXPECT_NE(effect->Find("WaveRight"), nullptr);
    w.StepSeconds(2);
    EXPECT_EQ(Cleared(w), (Picture{"ooooooooo",  //
                                   "ooooooooo",  //
                                   "ooooooooo",  //
                                   ".........",  //
                                   ".........",  //
                                   ".........",  //
                                   "ooooooooo",  //
                                   "ooooooooo",  //
                                   "ooooooooo"}));
    EXPECT_FALSE(w.scene.FindByName("SimpleCrossMixEffect")) << "the effect removes itself";
}

// Two line bombs: waves in all eight directions.
TEST(CrossMix, ClearsTheRowTheColumnAndBothDiagonals) {
    TestWorld w;
    w.Board(kBoard9);
    engine::Ref<Chip> bomb = w.ChipAt(4, 4);
    ASSERT_TRUE(bomb->gameObject()->SendMessage("CrossMix", std::any(static_cast<Chip*>(nullptr))));
    w.StepSeconds(2);
    // Four cells in each of eight directions plus the bomb's own, 33 in all; the diagonals end
    // exactly in the corners.
    EXPECT_EQ(Cleared(w), (Picture{".ooo.ooo.",  //
                                   "o.oo.oo.o",  //
                                   "oo.o.o.oo",  //
                                   "ooo...ooo",  //
                                   ".........",  //
                                   "ooo...ooo",  //
                                   "oo.o.o.oo",  //
                                   "o.oo.oo.o",  //
                                   ".ooo.ooo."}));
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(Chip::busyList.empty());
}

// A bomb born in this event survives the wave that reaches it; it must not be
// left frozen, or the board would never be quiet again.
TEST(CrossBomb, AChipThatSurvivesItsWaveIsNotLeftFrozen) {
    TestWorld w;
    w.Board({"RG+B-"});
    // The order matters: the line bomb has to be older than the current event to go off, while the
    // area bomb put down next must be born in it to survive.
    w.session->EventCounter();
    Chip* fresh = w.Put(4, 0, "SimpleBombRed");  // born in the current event
    w.ChipAt(2, 0)->DestroyChip();
    // The freeze covers this chip too although it will refuse destruction, so the wave has to
    // release it again.
    EXPECT_TRUE(fresh->busy());
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"----*"}));
    EXPECT_FALSE(fresh->busy());
    EXPECT_FALSE(fresh->destroying);
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST(CrossBombTemplates, ArmsAndWavesForEveryDirection) {
    TestWorld w;
    for (const std::string& colour : Chip::chipTypes) {
        SCOPED_TRACE(colour);
        engine::GameObject* t = w.content->GetTemplate("CrossBomb" + colour);
        ASSERT_NE(t, nullptr);
        // The tests above find arms and waves by these names, so renaming a child in a template
        // breaks the lookups.
        for (const char* arm : {"SideLeft", "SideRight", "SideTop", "SideBottom"})
            EXPECT_NE(t->Find(arm), nullptr) << arm;
    }
    engine::GameObject* effect = w.content->GetTemplate("SimpleCrossMixEffect");
    ASSERT_NE(effect, nullptr);
    for (const char* wave : {"WaveLeft", "WaveRight", "WaveTop", "WaveBottom"})
        EXPECT_NE(effect->Find(wave), nullptr) << wave;
    EXPECT_NE(w.content->GetTemplate("CrossMixEffect"), nullptr);
    EXPECT_NE(w.content->GetTemplate("SimpleMixEffect"), nullptr);
}

}  // namespace

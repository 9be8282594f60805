/*
 * Sets up small boards, moves them by frames or by a direct gravity call, and compares the cells
 * that own chips afterwards. Cells a generator reaches by falling are lit and the rest are in
 * shadow, and that split decides where chips may slide sideways. Falls and slides need Play to
 * have been called, while generators work without it, so the tests differ in whether they start
 * the session. Harvest empties a generator's cell after each frame to expose its timing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "engine/Time.h"
#include "game/TestWorld.h"

namespace {

// An empty generator cell under an obstacle.
const TestWorld::Legend kGeneratorUnderBlock{{'G', {"", true, 0}}};

// The shadow map in picture form: 's' in shadow, 'l' lit, '.' no cell.
std::vector<std::string> Shadows(int width, int height) {
    // Rows are collected from the highest y down, so the result lines up with the picture given to
    // Board.
    std::vector<std::string> rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            Slot* s = Slot::GetSlot(x, y);
            row.push_back(!s ? '.' : s->GetShadow() ? 's' : 'l');
        }
        rows.push_back(row);
    }
    return rows;
}

// Runs the reaction of one cell without advancing a frame, so a test sees a single move and no
// generator or other cell gets in between.
void Reaction(TestWorld& w, int x, int y) {
    w.SlotAt(x, y)->slotGravity->GravityReaction();
}

TEST(Shadows, CellsNoGeneratorReachesByFallingAreInShadow) {
    struct Case {
        std::vector<std::string> board;
        std::vector<std::string> shadows;
    };
    const std::vector<Case> cases = {
        // Under an obstacle, and the obstacle's own cell.
        {{"^^^", "-#-", "---"}, {"lll", "lsl", "lsl"}},
        // A column without a generator.
        {{"^-", "--"}, {"ls", "ls"}},
        // A hole breaks the column.
        {{"^", ".", "-"}, {"l", ".", "s"}},
        // A generator under an obstacle is lit itself, and lights nothing below.
        {{"G", "-"}, {"l", "s"}},
    };
    for (const Case& c : cases) {
        TestWorld w;
        // The legend gives 'G' a different meaning for these boards; elsewhere, without the
        // legend, it is an ordinary chip.
        w.Board(c.board, kGeneratorUnderBlock);
        EXPECT_EQ(Shadows(static_cast<int>(c.board[0].size()), static_cast<int>(c.board.size())),
                  c.shadows)
            << c.board[0] << "/" << c.board[1];
    }
}

TEST(Gravity, ARestingChipMovesIntoTheEmptyCellBelowInTheSameFrame) {
    TestWorld w;
    w.Board({"R", "-"});
    Chip* r = w.ChipAt(0, 1);
    w.Play();
    w.Step();
    EXPECT_EQ(w.ChipAt(0, 0), r);
    EXPECT_EQ(w.ChipAt(0, 1), nullptr);
    // The chip's link to its cell must move together with the cell's link to the chip.
    EXPECT_EQ(r->slot.get(), w.SlotAt(0, 0));
}

TEST(Gravity, NothingFallsWhileTheSessionIsNotPlaying) {
    TestWorld w;
    w.Board({"R", "-"});
    w.Step(30);
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"R", "-"}));
}

TEST(Gravity, OnlyAChipAtItsCellCentreMovesOn) {
    TestWorld w;
    w.Board({"R", "-"});
    w.Play();
    Chip* r = w.ChipAt(0, 1);
    // The two offsets bracket the tolerance: 0.001 from the centre still counts as moving and
    // blocks the next move, while 0.000001 counts as arrived.
    r->transform().localPosition = {0, 0.001f, 0};
    Reaction(w, 0, 1);
    EXPECT_EQ(w.ChipAt(0, 1), r);
    r->transform().localPosition = {0, 0.000001f, 0};
    Reaction(w, 0, 1);
    EXPECT_EQ(w.ChipAt(0, 0), r);
}

TEST(Gravity, AChipOnABusyChipWaitsAndOnARestingOneSlidesIntoShadow) {
    TestWorld w;
    w.Board({"R-", "G-"});  // no generators: every cell is in shadow
    w.Play();
    Chip* r = w.ChipAt(0, 1);
    // A busy chip below may be about to leave, so the upper chip has to wait. Once the lower one
    // rests, the upper chip goes diagonally from (0, 1) to (1, 0) and not to the empty cell beside
    // it.
    w.ChipAt(0, 0)->setBusy(true);
    Reaction(w, 0, 1);
    EXPECT_EQ(w.ChipAt(0, 1), r);
    w.ChipAt(0, 0)->setBusy(false);
    Reaction(w, 0, 1);
    EXPECT_EQ(w.ChipAt(1, 0), r);
    EXPECT_EQ(w.ChipAt(0, 1), nullptr);
}

TEST(Gravity, AChipNeverSlidesIntoALitCellEvenAnEmptyOne) {
    TestWorld w;
    w.Board({"^^", "R-", "G-"});
    w.Play();
    Chip* r = w.ChipAt(0, 1);
    // No frame has run yet, so the generators have made nothing and (1, 0) is empty. The refusal
    // therefore comes from its being lit.
    Reaction(w, 0, 1);
    // Calling the slide directly shows that the slide itself refuses a lit cell, and not just the
    // reaction that normally picks it.
    w.SlotAt(0, 1)->slotGravity->SlideRight();
    EXPECT_EQ(w.ChipAt(0, 1), r);
    EXPECT_EQ(w.ChipAt(1, 0), nullptr);
    // The generator's own chips fill that column; the red one stays put.
    w.StepSeconds(2);
    EXPECT_EQ(w.ChipAt(0, 1), r);
}

TEST(Gravity, CellsUnderAnObstacleFillFromAboveLeftAndAboveRight) {
    TestWorld w;
    // Both side columns are full and nothing lies above the middle but an obstacle, so the two
    // empty cells can be filled by slides alone, or by a slide and then a fall.
    w.Board({"R#R", "G-G", "B-B"});
    w.Play();
    w.Step();
    // Already in the first frame both cells under the obstacle took a chip
    // sliding in from beside it.
    EXPECT_NE(w.ChipAt(1, 1), nullptr);
    EXPECT_NE(w.ChipAt(1, 0), nullptr);
    w.StepSeconds(3);
    int chips = 0;
    for (Slot* s : Slot::AllLive())
        if (s->chip()) ++chips;
    // Without generators the number is fixed: the six chips set at the start must all still be
    // there.
    EXPECT_EQ(chips, 6);
    EXPECT_NE(w.ChipAt(1, 1), nullptr);
    EXPECT_NE(w.ChipAt(1, 0), nullptr);
}

TEST(Gravity, AChipOnAnObstacleOrAboveAHoleSlidesIntoAnEmptyCellInShadowBelowIt) {
    struct Case {
        const char* what;
        std::vector<std::string> board;
        std::vector<std::string> after;
    };
    // No generators: every cell is in shadow.
    const std::vector<Case> cases = {
        {"on an obstacle", {"R-", "#-"}, {"--", "#R"}},
        {"on an obstacle, to the left", {"-R", "-#"}, {"--", "R#"}},
        {"above a hole", {"R-", ".-"}, {"--", ".R"}},
        {"above a hole, round the cell beside", {"R-", ".-", "--"}, {"--", ".-", "-R"}},
        {"no way round the corner", {"R.", ".-"}, {"R.", ".-"}},
        {"the target holds an obstacle", {"R-", "#1"}, {"R-", "#1"}},
        {"the target holds a chip", {"R-", "#G"}, {"R-", "#G"}},
        {"on the bottom edge", {"R-"}, {"R-"}},
    };
    for (const Case& c : cases) {
        TestWorld w;
        w.Board(c.board);
        w.Play();
        w.StepSeconds(1);
        EXPECT_EQ(w.Picture(), c.after) << c.what;
    }
}

TEST(Gravity, AChipOnAnObstacleNeverSlidesIntoALitCell) {
    TestWorld w;
    // The right column has a generator on top, so (1, 0) is lit. The obstacle under the chip rules
    // out a fall, which leaves the slide as the one move to refuse.
    w.Board({"^^", "R-", "#-"});
    w.Play();
    Chip* r = w.ChipAt(0, 1);
    Reaction(w, 0, 1);
    EXPECT_EQ(w.ChipAt(0, 1), r);
    EXPECT_EQ(w.ChipAt(1, 0), nullptr);
}

TEST(Gravity, CellsWalledInByObstaclesRefillFromChipsStandingOnThem) {
    // The middle column lies under an obstacle and its other upper neighbours
    // are obstacles too: only chips standing on those obstacles can slide in.
    TestWorld w;
    // Chips made at (0, 2) and (2, 2) stand on obstacles and slide into (1, 1). From there they
    // drop to (1, 0), and once that is taken, later ones slide to the bottom corners, which are
    // also in shadow.
    w.Board({"^#^", "#-#", "---"});
    w.Play();
    w.StepSeconds(5);
    for (const std::string& row : w.Picture()) EXPECT_EQ(row.find('-'), std::string::npos) << row;
}

TEST(Gravity, ACellOnTheBottomEdgeKeepsItsChip) {
    TestWorld w;
    w.Board({"R"});
    w.Play();
    Chip* r = w.ChipAt(0, 0);
    w.Step(10);
    EXPECT_EQ(w.ChipAt(0, 0), r);
}

TEST(Gravity, AChipHoldingGravityBackStopsFallsSlidesAndGenerators) {
    TestWorld w;
    w.Board({"^R", "--", "--"});
    w.Play();
    Chip* holder = w.ChipAt(1, 2);
    // One chip's hold is enough to stop the whole board: the generator in the other column makes
    // nothing for 30 frames either.
    holder->setGravity(false);
    w.Step(30);
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"^R", "--", "--"}));
    holder->setGravity(true);
    // Everything resumes in the first frame after the release, the held chip's fall as well as the
    // generator.
    w.Step();
    EXPECT_EQ(w.ChipAt(1, 1), holder);
    EXPECT_NE(w.ChipAt(0, 2), nullptr);
}

// Takes the generator's chip away every frame and notes when one came.
std::vector<double> Harvest(TestWorld& w, int frames) {
    std::vector<double> made;
    for (int i = 0; i < frames; ++i) {
        w.Step();
        if (Chip* c = w.ChipAt(0, 0)) {
            // Removing the chip keeps the cell empty, so that the generator's delay, and not a
            // full cell, sets the pace.
            made.push_back(engine::Time::time());
            c->ParentRemove();
            w.scene.Destroy(c->gameObject());
        }
    }
    return made;
}

TEST(Generators, MakeAtMostOneChipPerDelayOfGameTime) {
    TestWorld w;
    w.Board({"^"});
    // At 60 frames per second the delay of 0.15 s is 9 frames, which gives chips on frames 1, 10,
    // 19 and so on up to 82, ten in total. If rounding costs one more frame each time, nine
    // remain, hence the range.
    std::vector<double> made = Harvest(w, 90);  // 1.5 s
    ASSERT_GE(made.size(), 9u);
    EXPECT_LE(made.size(), 11u);
    EXPECT_NEAR(made[0], w.dt, 1e-6);  // the first comes at once
    // The small tolerance absorbs the rounding of the accumulated game time.
    for (std::size_t i = 1; i < made.size(); ++i)
        EXPECT_GE(made[i] - made[i - 1], 0.15 - 1e-4) << i;
}

TEST(Generators, MakeNoneWhileTheGameIsPausedOrTheSessionManagerIsOff) {
    TestWorld w;
    w.Board({"^"});
    // Takes the immediate first chip, so that what follows depends on the delay.
    ASSERT_EQ(Harvest(w, 1).size(), 1u);
    engine::Time::setTimeScale(0);
    EXPECT_TRUE(Harvest(w, 60).empty());
    // The scale is restored before the manager is switched off, so the second empty harvest can
    // have no cause but the inactive manager.
    engine::Time::setTimeScale(1);
    w.session->gameObject()->SetActive(false);
    EXPECT_TRUE(Harvest(w, 60).empty());
    w.session->gameObject()->SetActive(true);
    // Game time went on for 60 frames while the manager was off, far beyond the delay, so a chip
    // comes in the first frame back.
    EXPECT_EQ(Harvest(w, 1).size(), 1u);
}

TEST(Generators, WorkWithoutAPlayingSessionAndStartTheChipAboveTheCell) {
    TestWorld w;
    w.Board({"^"});
    w.Step();
    Chip* c = w.ChipAt(0, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->chipType, "SimpleChip");
    // The new chip belongs to the cell at once, but its position is still 0.4 above the cell after
    // the frame that made it.
    engine::Vector3 d = c->transform().position() - w.CellPosition(0, 0);
    EXPECT_NEAR(d.x, 0, 1e-6);
    EXPECT_NEAR(d.y, 0.4f, 1e-6);
    EXPECT_TRUE(w.SlotAt(0, 0)->generator);
}

// The obstacle occupies the cell, so the generator has no room for a chip. A generator without one
// would have delivered in the first of these frames.
TEST(Generators, AGeneratorUnderAnObstacleMakesNothing) {
    TestWorld w;
    w.Board({"G"}, kGeneratorUnderBlock);
    w.Step(30);
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
}

}  // namespace

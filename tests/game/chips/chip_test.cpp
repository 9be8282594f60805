/*
 * Checks the state a chip keeps about itself: its kind, its place in the shared busy and gravity
 * lists, whether it can match, what it is worth and how it goes. DestroyChip either hits the block
 * over the cell or starts the kind's Destroying coroutine, which frees the cell, clears the busy
 * flag and destroys the object. ProbeKind holds that coroutine at a flag and counts its starts, so
 * tests can look at a chip halfway through. Both lists are static, and a destroyed object leaves
 * them only at the end of the frame, so tests step before expecting them empty.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/TestWorld.h"

namespace {

// A kind whose destruction is held until the test lets it go, and counts its starts.
class ProbeKind : public engine::ComponentOf<ProbeKind>, public IChipLogic {
  public:
    // Both pointers lead to fixture fields and are set by Probe after the chip is placed. Left
    // null, starts is not counted and a null release holds the destruction for good.
    int* starts = nullptr;
    bool* release = nullptr;
    bool refuse = false;  // like a bomb in its birth event

    engine::FrameTask Destroying() override {
        Chip* c = chip();
        // Counted before the refusal below, so a refused request shows up in starts as well.
        if (starts) ++*starts;
        if (refuse) {
            // Clearing the flag is what makes a refusal: the chip counts as live again and a later
            // DestroyChip is accepted.
            c->destroying = false;
            co_return;
        }
        c->setBusy(true);
        // Everything up to this point runs inside the DestroyChip call itself; the rest waits for
        // a later frame that finds the flag set.
        co_await engine::WaitUntil([this] { return release && *release; });
        c->ParentRemove();
        c->setBusy(false);
        c->gameObject()->scene().Destroy(c->gameObject());
    }
    std::string GetChipType() override { return "Probe"; }
    std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) override {
        stack.push_back(chip());
        return stack;
    }
    bool IsMatchable() override { return true; }
    int GetPotencial() override { return 1; }
    Chip* chip() override { return GetComponent<Chip>(); }
};

class ChipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::GameObject* t = w.scene.CreateTemplate("Probe");
        t->AddComponent<Chip>();
        t->AddComponent<ProbeKind>();
        // Registered under the object's name, which is how Put finds it.
        w.AddTemplate(t);
    }
    // Puts a probe chip into a cell.
    Chip* Probe(int x, int y) {
        Chip* c = w.Put(x, y, "Probe");
        ProbeKind* k = c->GetComponent<ProbeKind>();
        k->starts = &starts;
        k->release = &release;
        return c;
    }
    TestWorld w;
    int starts = 0;
    bool release = false;
};

TEST_F(ChipTest, SetUpTakesTheKindName) {
    w.Board({"R-"});
    EXPECT_EQ(w.ChipAt(0, 0)->chipType, "SimpleChip");
    EXPECT_EQ(Probe(1, 0)->chipType, "Probe");
    EXPECT_NE(w.ChipAt(0, 0)->logic, nullptr);
}

TEST_F(ChipTest, AChipWithoutAKindIsReportedAndNeverMatches) {
    engine::GameObject* t = w.scene.CreateTemplate("Bare");
    t->AddComponent<Chip>();
    w.AddTemplate(t);
    w.Board({"-"});
    std::vector<std::string> errors;
    int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
    });
    Chip* c = w.Put(0, 0, "Bare");
    // The error is expected while the chip is set up, so listening ends here; the callback must
    // not outlive the vector it fills.
    engine::Log::Unsubscribe(sub);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bare"), std::string::npos);
    EXPECT_EQ(c->chipType, "None");
    EXPECT_FALSE(c->IsMatcheble());
    c->DestroyChip();  // no kind to play it: the object simply goes
    w.Step();
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
}

TEST_F(ChipTest, BusyKeepsTheListExactAndInOrder) {
    w.Board({"RGB"});
    Chip *a = w.ChipAt(0, 0), *b = w.ChipAt(1, 0), *c = w.ChipAt(2, 0);
    b->setBusy(true);
    a->setBusy(true);
    a->setBusy(true);
    // The order is that of becoming busy, not of the cells, and the repeated call adds no second
    // entry.
    EXPECT_EQ(Chip::busyList.live(), (std::vector<Chip*>{b, a}));
    // This chip was never busy, so clearing it must leave the other entries alone.
    c->setBusy(false);
    EXPECT_EQ(Chip::busyList.size(), 2u);
    b->setBusy(false);
    EXPECT_EQ(Chip::busyList.live(), (std::vector<Chip*>{a}));
    EXPECT_FALSE(b->busy());
    EXPECT_TRUE(a->busy());
}

TEST_F(ChipTest, GravityKeepsTheBlockerListExact) {
    w.Board({"RG"});
    Chip *a = w.ChipAt(0, 0), *b = w.ChipAt(1, 0);
    EXPECT_TRUE(a->gravity());
    a->setGravity(false);
    a->setGravity(false);
    b->setGravity(true);
    // The list holds chips whose gravity is off, each once. Switching gravity on for b, which had
    // it already, adds nothing.
    EXPECT_EQ(Chip::gravityBlockers.live(), (std::vector<Chip*>{a}));
    a->setGravity(true);
    EXPECT_TRUE(Chip::gravityBlockers.empty());
}

TEST_F(ChipTest, ADestroyedChipLeavesBothListsEvenMidMove) {
    w.Board({"RG"});
    Chip* a = w.ChipAt(0, 0);
    a->setBusy(true);
    a->setGravity(false);
    w.scene.Destroy(a->gameObject());
    EXPECT_EQ(Chip::busyList.size(), 1u);  // present until the end of the frame
    // Nobody calls setBusy(false) or setGravity(true) here: the chip's own removal has to clear
    // both entries, or a chip destroyed in motion would keep the board busy for ever.
    w.Step();
    EXPECT_TRUE(Chip::busyList.empty());
    EXPECT_TRUE(Chip::gravityBlockers.empty());
}

TEST_F(ChipTest, ACopyStartsOutsideTheLists) {
    w.Board({"R"});
    Chip* a = w.ChipAt(0, 0);
    a->setBusy(true);
    Chip* copy = w.scene.Instantiate(*a->gameObject())->GetComponent<Chip>();
    // The original is busy and has a cell. Had the copy taken over the flag without an entry of
    // its own, the flag and the list would disagree; had it taken over the slot, two chips would
    // claim one cell.
    EXPECT_FALSE(copy->busy());
    EXPECT_EQ(copy->slot.get(), nullptr);
    EXPECT_EQ(Chip::busyList.size(), 1u);
    // Clearing the copy must not take the original's entry out of the list.
    copy->setBusy(false);
    EXPECT_EQ(Chip::busyList.size(), 1u);
}

TEST_F(ChipTest, DestroyChipRunsTheKindsDestructionOnce) {
    w.Board({"-"});
    Chip* c = Probe(0, 0);
    engine::Ref<Chip> alive(c);
    c->DestroyChip();
    c->DestroyChip();  // the same frame: ignored
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(c->destroying);
    EXPECT_TRUE(c->busy());  // the kind's first step ran inside the call
    w.Step(3);
    c->DestroyChip();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(w.ChipAt(0, 0), c);
    release = true;
    // One frame is enough: the wait sees the flag, the kind frees the cell and clears busy, and
    // the object is gone by the end of that same frame.
    w.Step();
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
    EXPECT_TRUE(Chip::busyList.empty());
    EXPECT_FALSE(alive);
}

TEST_F(ChipTest, AKindThatRefusesLeavesTheChipLive) {
    w.Board({"-"});
    Chip* c = Probe(0, 0);
    engine::Ref<Chip> alive(c);
    c->GetComponent<ProbeKind>()->refuse = true;
    c->DestroyChip();
    w.Step(2);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(c->destroying);
    EXPECT_EQ(w.ChipAt(0, 0), c);
    c->DestroyChip();  // a later request is heard again
    EXPECT_EQ(starts, 2);
}

TEST_F(ChipTest, DestroyChipIsRefusedWhenNotDestroyable) {
    w.Board({"-"});
    Chip* c = Probe(0, 0);
    c->destroyable = false;
    c->DestroyChip();
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(c->destroying);
}

TEST_F(ChipTest, DestroyChipOnACoveredCellHitsTheBlockInstead) {
    w.Board({"-"});
    Chip* c = Probe(0, 0);
    IBlock* block = w.PutBlock(0, 0, 1);
    w.session->EventCounter();  // a new event, so the hit counts
    c->DestroyChip();
    // The block takes the whole hit, going from level 1 to 0, and the kind's destruction does not
    // even start.
    EXPECT_EQ(block->level, 0);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(c->destroying);
    EXPECT_EQ(w.ChipAt(0, 0), c);
}

TEST_F(ChipTest, APlainChipFreesItsCellAfterATenthOfASecond) {
    w.Board({"R"});
    Chip* c = w.ChipAt(0, 0);
    c->DestroyChip();
    EXPECT_TRUE(c->busy());
    // The waits bracket the tenth of a second: the cell is still held at 0.05 and free by 0.15.
    w.StepSeconds(0.05f);
    EXPECT_EQ(w.ChipAt(0, 0), c);
    w.StepSeconds(0.1f);
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST_F(ChipTest, IsMatchebleByColourAndState) {
    w.Board({"RR@"});
    Chip* c = w.ChipAt(0, 0);
    EXPECT_TRUE(c->IsMatcheble());
    // The universal colour can match although it does not count as coloured, so IsColored cannot
    // replace IsMatcheble.
    c->id = Chip::universalColorId;
    EXPECT_TRUE(c->IsMatcheble());
    EXPECT_TRUE(c->IsUniversalColor());
    EXPECT_FALSE(c->IsColored());
    c->id = Chip::uncoloredId;
    EXPECT_FALSE(c->IsMatcheble());
    EXPECT_FALSE(w.ChipAt(2, 0)->IsMatcheble());  // a stone
    Chip* d = w.ChipAt(1, 0);
    d->destroying = true;
    EXPECT_FALSE(d->IsMatcheble());
}

TEST_F(ChipTest, IsMatchebleWhileAnotherChipMoves) {
    w.Board({"R^", "GB"});  // the empty cell is a generator's, so it is lit
    Chip* top = w.ChipAt(0, 1);
    Chip* bottom = w.ChipAt(0, 0);
    // One busy chip anywhere turns on the stricter checks of neighbours and position that follow.
    w.ChipAt(1, 0)->setBusy(true);
    // The empty cell beside the top chip may still receive one.
    EXPECT_FALSE(top->IsMatcheble());
    // A cell below or beside it that nothing can reach does not count.
    w.SlotAt(1, 1)->slotGravity->shadow = true;
    EXPECT_TRUE(top->IsMatcheble());
    w.SlotAt(1, 1)->slotGravity->shadow = false;
    // Lit again but now blocked, the empty cell can no longer take the chip in, so the chip can
    // match once more.
    w.PutBlock(1, 1, 0);
    EXPECT_TRUE(top->IsMatcheble());
    // Full neighbours and board edges are fine; a chip off its centre is not.
    EXPECT_TRUE(bottom->IsMatcheble());
    bottom->transform().localPosition = engine::Vector3(0, 0.01f, 0);
    EXPECT_FALSE(bottom->IsMatcheble());
    w.ChipAt(1, 0)->setBusy(false);
    EXPECT_TRUE(bottom->IsMatcheble());  // nothing moves: position no longer matters
}

TEST_F(ChipTest, PotencialCountsTheKindsWeightAndBlockedNeighbours) {
    w.Board({"-R-", "---"});
    EXPECT_EQ(w.ChipAt(1, 1)->GetPotencial(), 2);
    w.Board({"#R#", "-#-"});
    // The sum is 1, plus the kind's weight for each chip it endangers, plus 10 for each blocked
    // neighbour. A lone plain chip gives 1 + 1 = 2; here the blocks on the left, right and below
    // make it 1 + 1 + 30 = 32.
    EXPECT_EQ(w.ChipAt(1, 1)->GetPotencial(), 32);
    EXPECT_EQ(w.ChipAt(1, 1)->GetPotencial(5), 1);
}

TEST_F(ChipTest, PotencialOfABombCountsItsWeightForEveryChipItEndangers) {
    w.Board({"*R-", "RR#"});
    Chip* bomb = w.ChipAt(0, 1);
    // Itself and three neighbours, 7 each; the block beside (1, 0) adds 10.
    EXPECT_EQ(bomb->GetPotencial(), 1 + 7 * 4 + 10);
}

TEST_F(ChipTest, DangeredChipsFollowEachBombOnce) {
    w.Board({"**R"});
    std::vector<Chip*> stack;
    w.ChipAt(0, 0)->GetDangeredChips(stack);
    // The last chip lies two cells from the first bomb and gets in through the second. Chips
    // already listed are skipped, or two bombs in each other's reach would call one another
    // without end.
    EXPECT_EQ(stack, (std::vector<Chip*>{w.ChipAt(0, 0), w.ChipAt(1, 0), w.ChipAt(2, 0)}));
    std::vector<Chip*> again = stack;
    w.ChipAt(1, 0)->GetDangeredChips(again);  // already listed: unchanged
    EXPECT_EQ(again, stack);
}

TEST_F(ChipTest, ParentRemoveDetaches) {
    w.Board({"R"});
    Chip* c = w.ChipAt(0, 0);
    c->ParentRemove();
    EXPECT_EQ(c->slot.get(), nullptr);
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
    c->ParentRemove();  // detached already: nothing
    EXPECT_EQ(c->slot.get(), nullptr);
}

TEST_F(ChipTest, HideChipFreesTheCellAtOnceThenShrinksAway) {
    w.Board({"R"});
    Chip* c = w.ChipAt(0, 0);
    engine::Ref<Chip> alive(c);
    c->HideChip();
    EXPECT_TRUE(c->destroying);
    // Unlike DestroyChip, the cell is free before any frame runs, while the object lives on to
    // shrink.
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
    c->HideChip();  // already going
    w.Step(5);
    ASSERT_TRUE(alive);
    // The scale vector starts about 1.73 long and loses 0.1 a frame, so after five frames each
    // axis stands near 0.71.
    EXPECT_LT(c->transform().localScale.x, 1.0f);
    EXPECT_GT(c->transform().localScale.x, 0.0f);
    // Scale 1 shrinks at 6 per second, as a vector length: gone within ~17 frames.
    w.Step(20);
    EXPECT_FALSE(alive);
}

TEST_F(ChipTest, MinimizeShrinksWithoutDestroying) {
    w.Board({"R"});
    Chip* c = w.ChipAt(0, 0);
    engine::Ref<Chip> alive(c);
    c->Minimize();
    // Well past the 17 or so frames that shrinking takes, so a chip that was going to be destroyed
    // would be gone by now.
    w.Step(30);
    ASSERT_TRUE(alive);
    EXPECT_EQ(c->transform().localScale, engine::Vector3::zero());
    EXPECT_EQ(w.ChipAt(0, 0), c);
    c->Reset();
    EXPECT_EQ(c->transform().localScale, engine::Vector3::one());
}

TEST_F(ChipTest, ResetReturnsToRest) {
    w.Board({"R"});
    Chip* c = w.ChipAt(0, 0);
    // Each field is first moved off its resting value, so that a Reset that forgets one of them
    // fails.
    c->movementID = 9;
    c->impulse = {1, 2, 0};
    c->destroying = true;
    c->transform().localScale = {0.5f, 0.5f, 1};
    c->transform().localEulerAngles = {0, 0, 30};
    c->Reset();
    EXPECT_EQ(c->movementID, 0);
    EXPECT_EQ(c->impulse, engine::Vector3::zero());
    EXPECT_FALSE(c->destroying);
    EXPECT_EQ(c->transform().localScale, engine::Vector3::one());
    EXPECT_EQ(c->transform().localEulerAngles, engine::Vector3::zero());
}

TEST(ChipTables, SixColoursWithTheirNames) {
    // The two tables run in parallel with the colour id as index, so a colour added to one has to
    // be added to the other.
    EXPECT_EQ(Chip::chipTypes.size(), Chip::colors.size());
    EXPECT_EQ(Chip::chipTypes[3], "Yellow");
    EXPECT_EQ(Chip::colors[5], engine::Color(0.75f, 0.5f, 0.3f, 1));
    // Ten and minus one lie outside the indices 0 to 5, so neither can be mistaken for a real
    // colour, and neither may be used to index the tables.
    EXPECT_EQ(Chip::universalColorId, 10);
    EXPECT_EQ(Chip::uncoloredId, -1);
}

}  // namespace

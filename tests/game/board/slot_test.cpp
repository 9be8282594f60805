/*
 * Checks the cell grid: links between neighbours, the static registry of cells, walls, and the
 * two-way link between a cell and its chip. Board() builds the cells and Slot::Initialize links
 * them, after which SetWall removes links again. setChip has to keep both ends in step, the cell's
 * chip and the chip's slot, including when a chip comes from another cell. Destroyed objects stay
 * readable until the frame ends, so several tests call Step() before looking again.
 */
#include <gtest/gtest.h>

#include "board/Utils.h"
#include "game/TestWorld.h"

namespace {

// Counts the sides that lead to a cell; a hole, a wall or the edge of the board gives null and is
// left out.
int NeighbourCount(const Slot* s) {
    int n = 0;
    for (Side side : Utils::allSides)
        if ((*s)[side]) ++n;
    return n;
}

TEST(SlotLinks, CentreSeesEightNeighboursAndACornerThree) {
    TestWorld w;
    w.Board({"RGB", "YPO", "RGB"});
    Slot* centre = w.SlotAt(1, 1);
    EXPECT_EQ(NeighbourCount(centre), 8);
    EXPECT_EQ((*centre)[Side::TopLeft], w.SlotAt(0, 2));
    EXPECT_EQ((*centre)[Side::BottomRight], w.SlotAt(2, 0));

    Slot* corner = w.SlotAt(0, 0);
    EXPECT_EQ(NeighbourCount(corner), 3);
    EXPECT_EQ((*corner)[Side::Top], w.SlotAt(0, 1));
    EXPECT_EQ((*corner)[Side::TopRight], w.SlotAt(1, 1));
    EXPECT_EQ((*corner)[Side::Right], w.SlotAt(1, 0));
    // The other five of the eight sides, so together with the three above each direction of the
    // corner is covered.
    for (Side s : {Side::Bottom, Side::BottomLeft, Side::Left, Side::TopLeft, Side::BottomRight})
        EXPECT_EQ((*corner)[s], nullptr);
    for (Slot* s : Slot::AllLive()) EXPECT_EQ((*s)[Side::Null], nullptr);
}

TEST(SlotLinks, HolesAndCoordinatesOutsideTheBoardHaveNoCell) {
    TestWorld w;
    w.Board({"R.G", "BBB"});
    EXPECT_EQ(Slot::GetSlot(int2(1, 1)), nullptr);
    EXPECT_EQ(Slot::GetSlot(int2(3, 0)), nullptr);
    EXPECT_EQ(Slot::GetSlot(int2(-1, 0)), nullptr);
    EXPECT_EQ(Slot::GetSlot(int2::Null), nullptr);
    // The third number has no influence on the lookup: 99 still finds the cell at (2, 1).
    EXPECT_EQ(Slot::GetSlot(2, 1, 99), w.SlotAt(2, 1));
    EXPECT_EQ((*w.SlotAt(0, 1))[Side::Right], nullptr);
    // Six places less the hole; a hole gets no entry at all, not even an empty one.
    EXPECT_EQ(Slot::all.size(), 5u);
}

TEST(SlotLinks, RegistryKeepsTheBuildOrderAndTellsCollidingCoordinatesApart) {
    TestWorld w;
    w.Board({"RG", "BY"});
    // (1, 0) and (0, 1) share a hash; each keeps its own cell.
    EXPECT_EQ(w.ChipAt(1, 0)->id, 3);
    EXPECT_EQ(w.ChipAt(0, 1)->id, 0);
    std::vector<int2> order;
    for (auto& [coord, slot] : Slot::all) order.push_back(coord);
    // Iteration runs in build order, the bottom row first and x fastest within a row, whatever the
    // hashes are.
    EXPECT_EQ(order, (std::vector<int2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(SlotLinks, FallingDirectionsInAColumn) {
    TestWorld w;
    // From the top this is y = 4 down to y = 0 with the hole at y = 2. It cuts the column in two,
    // so (0, 1) has nothing to receive from, just like the top cell (0, 4).
    w.Board({"R", "G", ".", "B", "Y"});
    EXPECT_EQ(w.SlotAt(0, 0)->slotGravity->fallingDirection, Side::Top);
    // Nothing above: the start value stays.
    EXPECT_EQ(w.SlotAt(0, 1)->slotGravity->fallingDirection, Side::Null);
    EXPECT_EQ(w.SlotAt(0, 3)->slotGravity->fallingDirection, Side::Top);
    EXPECT_EQ(w.SlotAt(0, 4)->slotGravity->fallingDirection, Side::Null);
}

TEST(SlotLinks, InitializeTakesInCellsMissingFromTheRegistry) {
    TestWorld w;
    w.Board({"RG"});
    engine::GameObject* extra = w.content->GetItem("SlotEmpty");
    Slot* s = extra->GetComponent<Slot>();
    // The coordinate has to be set before Initialize, which files the cell under it and links it
    // to its neighbours.
    s->coord = int2(2, 0);
    Slot::Initialize();
    EXPECT_EQ(Slot::GetSlot(2, 0), s);
    EXPECT_EQ((*w.SlotAt(1, 0))[Side::Right], s);
    EXPECT_EQ((*s)[Side::Left], w.SlotAt(1, 0));
}

TEST(SlotWalls, AWallCutsStraightLinksAndTwoWallsTheDiagonal) {
    TestWorld w;
    w.Board({"RGB", "YPO", "RGB"});
    Slot* c = w.SlotAt(1, 1);
    // Called on one cell, but the link must vanish from both sides, which is why the neighbour is
    // checked as well.
    c->SetWall(Side::Right);
    EXPECT_EQ((*c)[Side::Right], nullptr);
    EXPECT_EQ((*w.SlotAt(2, 1))[Side::Left], nullptr);
    EXPECT_EQ((*c)[Side::TopRight], w.SlotAt(2, 2));  // one wall leaves the diagonal

    c->SetWall(Side::Top);
    EXPECT_EQ((*c)[Side::Top], nullptr);
    EXPECT_EQ((*w.SlotAt(1, 2))[Side::Bottom], nullptr);
    // Right and Top are both walled now, which closes the corner between them. TopLeft and
    // BottomRight each touch only one wall and stay open.
    EXPECT_EQ((*c)[Side::TopRight], nullptr);
    EXPECT_EQ((*w.SlotAt(2, 2))[Side::BottomLeft], nullptr);
    EXPECT_EQ((*c)[Side::TopLeft], w.SlotAt(0, 2));
    EXPECT_EQ((*c)[Side::BottomRight], w.SlotAt(2, 0));
    EXPECT_TRUE(c->wallMask[Side::Top]);
    EXPECT_FALSE(c->wallMask[Side::Left]);
}

TEST(SlotChip, MovingAChipToAnotherCellEmptiesTheOldOne) {
    TestWorld w;
    w.Board({"R-"});
    Slot* a = w.SlotAt(1, 0);
    Slot* b = w.SlotAt(0, 0);
    Chip* c = b->chip();
    engine::Vector3 before = c->transform().position();
    // Only the receiving cell is told; it must also clear the chip from the cell it came from, or
    // two cells would claim it.
    a->setChip(c);
    EXPECT_EQ(a->chip(), c);
    EXPECT_EQ(b->chip(), nullptr);
    EXPECT_EQ(c->slot.get(), a);
    EXPECT_EQ(c->gameObject()->parent(), a->gameObject());
    // The world position is kept: the chip is now one cell off its cell's centre.
    EXPECT_EQ(c->transform().position(), before);
    // The chip still sits over (0, 0) while its parent is now (1, 0), so its local x is one cell
    // width to the left.
    EXPECT_NEAR(c->transform().localPosition.x, -w.parameters->slot_offset, 1e-6f);
}

TEST(SlotChip, ReplacingAChipLeavesTheOldOneDetachedInPlace) {
    TestWorld w;
    w.Board({"RG"});
    Slot* a = w.SlotAt(0, 0);
    Chip* d = a->chip();
    Chip* c = w.ChipAt(1, 0);
    // A Ref turns false once its object is destroyed; the plain pointer d could not show that
    // after the step.
    engine::Ref<Chip> dAlive(d);
    engine::Vector3 dPos = d->transform().position();
    a->setChip(c);
    EXPECT_EQ(a->chip(), c);
    EXPECT_EQ(c->slot.get(), a);
    EXPECT_EQ(w.SlotAt(1, 0)->chip(), nullptr);
    EXPECT_EQ(d->slot.get(), nullptr);
    EXPECT_FALSE(d->destroying);
    EXPECT_EQ(d->transform().position(), dPos);
    w.Step();
    EXPECT_TRUE(dAlive);  // the owner of d decides its fate
}

TEST(SlotChip, WritingTheChipAlreadyThereKeepsBothLinks) {
    TestWorld w;
    w.Board({"R"});
    Slot* a = w.SlotAt(0, 0);
    Chip* c = a->chip();
    // A setter that first detached the old chip without noticing it is the new one would leave one
    // of the two links empty.
    a->setChip(c);
    EXPECT_EQ(a->chip(), c);
    EXPECT_EQ(c->slot.get(), a);
    EXPECT_EQ(c->gameObject()->parent(), a->gameObject());
}

TEST(SlotChip, WritingNone) {
    TestWorld w;
    w.Board({"R-"});
    Chip* c = w.ChipAt(0, 0);
    // Both ends must be cleared, the cell's chip and the chip's slot.
    w.SlotAt(0, 0)->setChip(nullptr);
    EXPECT_EQ(w.SlotAt(0, 0)->chip(), nullptr);
    EXPECT_EQ(c->slot.get(), nullptr);
    w.SlotAt(1, 0)->setChip(nullptr);  // on an empty cell: nothing happens
    EXPECT_EQ(w.SlotAt(1, 0)->chip(), nullptr);
}

TEST(SlotChip, ADestroyedChipReadsAsNone) {
    TestWorld w;
    w.Board({"R"});
    Chip* c = w.ChipAt(0, 0);
    w.scene.Destroy(c->gameObject());
    EXPECT_EQ(w.ChipAt(0, 0), c);  // until the end of the frame
    // Nothing clears the cell by hand here: its link to the chip reads as null once the frame has
    // removed the object.
    w.Step();
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
}

TEST(SlotRegistry, EntriesOfARemovedBoardReadAsNone) {
    TestWorld w;
    w.Board({"RG"});
    // The cells are children of this folder and go with it, while the registry entries remain.
    // Code that walks Slot::all directly must therefore expect dead cells, which AllLive() leaves
    // out.
    w.scene.Destroy(Slot::folder.get());
    w.Step();
    EXPECT_EQ(Slot::all.size(), 2u);  // stale entries stay until the next board
    EXPECT_EQ(Slot::GetSlot(0, 0), nullptr);
    EXPECT_TRUE(Slot::AllLive().empty());
    EXPECT_FALSE(Slot::folder);
}

TEST(SlotShadow, ReadsTheGravityComponent) {
    TestWorld w;
    w.Board({"r"});  // a generator's cell is lit
    Slot* s = w.SlotAt(0, 0);
    EXPECT_FALSE(s->GetShadow());
    // Written straight into the component, so GetShadow has to read it at the time of the call
    // rather than keep a value from when the board was built.
    s->slotGravity->shadow = true;
    EXPECT_TRUE(s->GetShadow());
}

TEST(SlotShadow, ChipShadowNeverHoldsOnLinksMadeByInitialize) {
    TestWorld w;
    // The bottom cell is empty and has chips in both cells above it, and the chip shadow is still
    // false.
    w.Board({"R", "G", "-"});
    EXPECT_FALSE(w.SlotAt(0, 0)->GetChipShadow());
}

}  // namespace

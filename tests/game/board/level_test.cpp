/*
 * Checks how levels get their numbers and how level records are copied. Adding a Level component
 * numbers its profile by its place among its siblings and files it in the static Level::all, with
 * no frame step needed. The profile tests fix the start values and show that GetClone shares the
 * cell list while copying the plain numbers. The Field test shows the next stage, where a board
 * built from such a clone takes cell records of its own.
 */
#include <gtest/gtest.h>

#include "board/Field.h"
#include "board/Level.h"
#include "game/TestWorld.h"

namespace {

// The limit doubles as a label by which a test recognises a profile in the registry.
std::shared_ptr<LevelProfile> Profile(int limit) {
    auto p = std::make_shared<LevelProfile>();
    p->limit = limit;
    return p;
}

// The number depends on the children the parent already has, so the order of calls on one parent
// matters.
void AddLevel(engine::Scene& scene, engine::GameObject* parent, std::shared_ptr<LevelProfile> p) {
    scene.CreateObject("Level", parent)->AddComponent<Level>(std::move(p));
}

TEST(LevelRegistry, NumbersFollowTheSiblingOrder) {
    TestWorld w;
    engine::GameObject* map = w.scene.CreateObject("Map");
    auto a = Profile(10), b = Profile(20), c = Profile(30);
    AddLevel(w.scene, map, a);
    AddLevel(w.scene, map, b);
    AddLevel(w.scene, map, c);
    EXPECT_EQ(Level::all.size(), 3u);
    // Compares pointers: the registry holds the very profile that was passed in, not a copy. That
    // is also why b->level can be read below.
    EXPECT_EQ(Level::all.at(1), a);
    EXPECT_EQ(Level::all.at(3), c);
    EXPECT_EQ(b->level, 2);
    // The level objects remove themselves; the profiles stay registered.
    w.Step();
    EXPECT_EQ(map->childCount(), 0);
    EXPECT_EQ(Level::all.at(2)->limit, 20);
}

TEST(LevelRegistry, TheFirstOfTwoEqualPositionsWins) {
    TestWorld w;
    auto first = Profile(10), second = Profile(20);
    // Each level is the first child of its own parent, so both work out as number 1.
    AddLevel(w.scene, w.scene.CreateObject("MapA"), first);
    AddLevel(w.scene, w.scene.CreateObject("MapB"), second);
    EXPECT_EQ(Level::all.size(), 1u);
    EXPECT_EQ(Level::all.at(1), first);
    EXPECT_EQ(second->level, 1);  // numbered, but not registered
}

TEST(LevelProfiles, StartValues) {
    LevelProfile p;
    EXPECT_EQ(LevelProfile::maxSize, 12);
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 9);
    EXPECT_EQ(p.colorCount, 6);
    EXPECT_EQ(p.firstStarScore, 100);
    EXPECT_EQ(p.secondStarScore, 200);
    EXPECT_EQ(p.thirdStarScore, 300);
    EXPECT_EQ(p.limit, 30);
    ASSERT_TRUE(p.slots);
    EXPECT_TRUE(p.slots->empty());
    EXPECT_NE(LevelProfile().slots, p.slots);  // each new record has its own list
}

TEST(LevelProfiles, ACloneSharesTheCellListButNotTheScalars) {
    LevelProfile source;
    source.levelID = 7;
    // Fills 8 columns by 5 rows; the last index, 39, becomes cell (7, 4).
    for (int i = 0; i < 40; ++i) source.slots->emplace_back(i % 8, i / 8);
    LevelProfile clone = source.GetClone();
    // A clone does not take over the number 7; it starts out as -1.
    EXPECT_EQ(clone.levelID, -1);
    EXPECT_EQ(clone.slots, source.slots);
    // Equal addresses prove that the cells are shared, so writing a cell through the clone would
    // change the source too.
    EXPECT_EQ(&(*clone.slots)[39], &(*source.slots)[39]);
    clone.width = 3;
    clone.limit = 1;
    EXPECT_EQ(source.width, 9);
    EXPECT_EQ(source.limit, 30);
    EXPECT_EQ(source.levelID, 7);
}

TEST(LevelProfiles, SlotSettingsConstructorsAndClone) {
    SlotSettings a(3, 4);
    EXPECT_EQ(a.position, int2(3, 4));
    EXPECT_EQ(a.chip, "");
    EXPECT_EQ(a.color_id, 0);
    EXPECT_FALSE(a.generator);
    SlotSettings b(int2(1, 2));
    b.chip = "Stone";
    SlotSettings c = b.GetClone();
    // Written to the clone only; the last check makes sure b still has its 0.
    c.color_id = 5;
    EXPECT_EQ(c.position, int2(1, 2));
    EXPECT_EQ(c.chip, "Stone");
    EXPECT_EQ(b.color_id, 0);
}

TEST(FieldRecord, CopiesTheCellsFirstRecordWinsAndHolesAreNone) {
    LevelProfile p;
    p.width = 3;
    p.height = 2;
    p.colorCount = 4;
    p.slots->emplace_back(0, 0);
    p.slots->emplace_back(2, 1);
    // A second record for (0, 0). Being later in the list it must lose, so the cell below reads
    // "SimpleChip" and three records give two slots.
    SlotSettings dup(0, 0);
    dup.chip = "Stone";
    p.slots->push_back(dup);
    (*p.slots)[0].chip = "SimpleChip";

    // The clone still shares its cell list with p, so the separation checked at the end has to
    // come from Field.
    Field f(p.GetClone());
    EXPECT_EQ(f.width, 3);
    EXPECT_EQ(f.colorCount, 4);
    EXPECT_EQ(f.slots.size(), 2u);
    ASSERT_NE(f.GetSlot(0, 0), nullptr);
    EXPECT_EQ(f.GetSlot(0, 0)->chip, "SimpleChip");
    EXPECT_EQ(f.GetSlot(int2(1, 1)), nullptr);  // a hole
    // Outside the 3 x 2 board; this reads as none, just like the hole inside it.
    EXPECT_EQ(f.GetSlot(5, 5), nullptr);
    EXPECT_TRUE(f.wall_horizontal.empty());
    EXPECT_EQ(f.targetValue, 0);
    // The field's records are its own.
    f.GetSlot(2, 1)->color_id = 3;
    EXPECT_EQ((*p.slots)[1].color_id, 0);
}

}  // namespace

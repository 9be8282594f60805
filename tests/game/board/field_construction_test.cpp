/*
 * Builds boards from small text pictures and from the level files, then compares the live slots,
 * chips and scene objects with what was asked for. A test creates a TestWorld, hands it a level,
 * lets BuildLevel run the construction frames and then reads shared state such as Slot::all and
 * Slot::folder, so those reads need a built board. Two tests construct a Field directly to look at
 * its colour choice alone. The last part plays the level files to rest, empties the lower half and
 * checks that chips and cells still agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/Field.h"
#include "board/LevelFile.h"
#include "board/SlotGenerator.h"
#include "board/Utils.h"
#include "engine/Random.h"
#include "game/TestWorld.h"

namespace {

// Every row is the same string of 'o', so Full(4, 2) gives two rows "oooo".
std::vector<std::string> Full(int width, int height) {
    return std::vector<std::string>(static_cast<std::size_t>(height),
                                    std::string(static_cast<std::size_t>(width), 'o'));
}

// Makes the legend entry for one picture letter. A colour id of 0 leaves the colour to the first
// generation; any other value is the level's own choice, which EqualNeighbours relies on.
LegendCell Record(std::string chip, int color_id = 0, std::string block = "") {
    LegendCell c;
    c.record.chip = std::move(chip);
    c.record.color_id = color_id;
    c.record.block_type = std::move(block);
    return c;
}

// Counts root itself as well as everything under it, so root must not be null. Searching backwards
// from index 0 can match nowhere but at the front, which turns rfind into a prefix test:
// "Outline_" counts "Outline_Left" but not "Slot_0x0".
int CountNamed(const std::string& prefix, engine::GameObject* root) {
    int n = root->name.rfind(prefix, 0) == 0 ? 1 : 0;
    for (engine::GameObject* c : root->children()) n += CountNamed(prefix, c);
    return n;
}

// Pairs of straight neighbours whose chips share a colour.
// Straight neighbours that start with one colour, counting only colours the
// first generation drew: a designed colour group or two uncoloured stones side
// by side are the level's own choice.
int EqualNeighbours(const LevelProfile* level = nullptr) {
    // Coordinates whose content the level fixed. Without a level the set stays empty, so every
    // equal pair counts.
    std::set<std::pair<int, int>> fixed;
    if (level)
        for (const SlotSettings& r : *level->slots)
            if (r.color_id != 0 || r.chip != "SimpleChip")
                fixed.insert({r.position.x, r.position.y});
    // A pair is left out only when both of its cells are fixed. One drawn cell is enough to count
    // it, because the draw should have avoided the fixed neighbour's colour.
    auto drawn = [&](Slot* s) { return !fixed.count({s->coord.x, s->coord.y}); };
    int n = 0;
    // Looking only right and up visits each pair once: (0,0)-(1,0) is found from (0,0) and not
    // again from (1,0).
    for (Slot* s : Slot::AllLive())
        for (Side side : {Side::Right, Side::Top})
            if (Slot* o = (*s)[side]; o && s->chip() && o->chip() &&
                                      s->chip()->id == o->chip()->id && (drawn(s) || drawn(o)))
                ++n;
    return n;
}

TEST(FieldConstruction, BuildsOneCellPerFrameThenOneOutlinePiecePerFrameThenOneMore) {
    struct Case {
        std::vector<std::string> board;
        int cells;
        int outlines;
    };
    // Outline pieces stand on cell edges that have no neighbour. The full square has 4 * 9 = 36 of
    // them; the ring has 12 outside and 4 around its hole, so 16.
    const std::vector<Case> cases = {
        {Full(9, 9), 81, 36},
        // A hole inside the board is outlined by each of its four neighbours.
        {{"ooo", "o.o", "ooo"}, 8, 16},
        {{"o"}, 1, 4},
    };
    for (const Case& c : cases) {
        TestWorld w;
        // BuildLevel returns the number of frames the construction took. For the full square that
        // must be 81 + 36 + 1 = 118.
        int frames = w.BuildLevel(TestWorld::LevelFromPicture(c.board));
        EXPECT_EQ(frames, c.cells + c.outlines + 1) << c.board.size();
        EXPECT_EQ(static_cast<int>(Slot::all.size()), c.cells);
        EXPECT_EQ(CountNamed("Outline_", Slot::folder.get()), c.outlines);
    }
}

TEST(FieldConstruction, NamesParentsAndPlacesCellsOutlinesObstaclesAndChips) {
    TestWorld w;
    // The first string is the top row, so the obstacle '#' is at (1, 0) and the cell above it at
    // (1, 1).
    w.BuildLevel(TestWorld::LevelFromPicture({"ooo", "o#o"}));
    engine::GameObject* folder = Slot::folder.get();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->name, "Slots");
    EXPECT_EQ(folder->parent(), nullptr);

    Slot* cell = Slot::GetSlot(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject()->name, "Slot_2x1");
    EXPECT_EQ(cell->gameObject()->parent(), folder);
    const float o = w.parameters->slot_offset;
    // Centred on the origin: (2, 1) * offset - (2, 1) * offset / 2.
    EXPECT_EQ(cell->transform().position(), engine::Vector3(o, o * 0.5f, 0));
    // The opposite corner mirrors the first one: (0, 0) minus half of (2, 1) * offset is (-o, -o /
    // 2).
    EXPECT_EQ(Slot::GetSlot(0, 0)->transform().position(), engine::Vector3(-o, -o * 0.5f, 0));

    engine::GameObject* block = Slot::GetSlot(1, 0)->gameObject()->Find("Block_1x0");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->transform().localPosition, engine::Vector3::zero());
    EXPECT_EQ(Slot::GetSlot(1, 0)->chip(), nullptr);  // blocks hold no chip
    EXPECT_EQ(Slot::GetSlot(1, 0)->block->level, 0);

    Chip* chip = cell->chip();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->gameObject()->parent(), cell->gameObject());
    // The name is the chip type followed by the colour's entry in chipTypes, so the id must be a
    // valid index into that table.
    EXPECT_EQ(chip->gameObject()->name,
              "SimpleChip" + Chip::chipTypes[static_cast<std::size_t>(chip->id)]);
    EXPECT_EQ(chip->transform().localPosition, engine::Vector3::zero());

    // The bottom-left cell has outline pieces on its left and bottom.
    engine::GameObject* corner = Slot::GetSlot(0, 0)->gameObject();
    engine::GameObject* left = corner->Find("Outline_Left");
    engine::GameObject* bottom = corner->Find("Outline_Bottom");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(bottom, nullptr);
    // Cell (0, 1) lies above the corner, and an edge shared by two cells gets no outline.
    EXPECT_EQ(corner->Find("Outline_Top"), nullptr);
    EXPECT_EQ(left->transform().localPosition, engine::Vector3(-0.353f, 0, 0));
    EXPECT_EQ(left->transform().localEulerAngles.z, 0);
    EXPECT_EQ(bottom->transform().localPosition, engine::Vector3(0, -0.353f, 0));
    // The horizontal edges use the piece turned by a quarter; the left one above stays unrotated.
    EXPECT_EQ(bottom->transform().localEulerAngles.z, 90);
}

// A cell has at most four straight neighbours, so with six colours at least two are free at every
// draw and no equal pair is ever forced.
TEST(FieldConstruction, SixColoursWithoutFixedOnesNeverStartWithEqualNeighbours) {
    std::set<std::vector<std::string>> looks;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        TestWorld w;
        // Seeded after the world exists and right before the build, so that the draws of the
        // construction start from this seed.
        engine::Random::Seed(seed);
        w.BuildLevel(TestWorld::LevelFromPicture(Full(9, 9), 6));
        EXPECT_EQ(EqualNeighbours(), 0) << "seed " << seed;
        looks.insert(w.Picture());
    }
    // Guards against a generator that ignores the seed: eight seeds must give at least two
    // different boards.
    EXPECT_GT(looks.size(), 1u);
}

TEST(FieldConstruction, ColourGroupsKeepTheirGroupingButNotTheirColour) {
    TestWorld w;
    auto level = TestWorld::LevelFromPicture({"2o2", "o2o", "mnr"}, 6,
                                             {{'2', Record("SimpleChip", 2)},
                                              {'m', Record("SimpleChip", 9)},
                                              {'n', Record("SimpleChip", -3)},
                                              {'r', Record("SimpleChip", 1)}});
    w.BuildLevel(level);
    // A positive colour id k in the level means entry k - 1 of the session's mask. The three cells
    // with id 2 therefore share mask[1], whatever colour that is in this game, and the cell with
    // id 1 gets mask[0].
    const auto& mask = w.session->colorMask;
    for (int2 c : {int2(0, 2), int2(2, 2), int2(1, 1)})
        EXPECT_EQ(Slot::GetSlot(c)->chip()->id, mask[1]);
    EXPECT_EQ(Slot::GetSlot(2, 0)->chip()->id, mask[0]);
    // Outside the mask: index 8 makes the last colour, a negative id the first.
    EXPECT_EQ(Slot::GetSlot(0, 0)->chip()->gameObject()->name, "SimpleChipOrange");
    EXPECT_EQ(Slot::GetSlot(1, 0)->chip()->gameObject()->name, "SimpleChipRed");
    // The field's own copy holds the converted value: 9 became 9 - 1 = 8, which is past the six
    // mask entries, while the negative id was left as it was.
    EXPECT_EQ(w.fieldAssistant->field.GetSlot(0, 0)->color_id, 8);
    EXPECT_EQ(w.fieldAssistant->field.GetSlot(1, 0)->color_id, -3);
    // The level itself is never changed by play.
    EXPECT_EQ((*level->slots)[0].color_id, 9);
}

// The mask must be a permutation of 0 to 5 in which no entry keeps its own index. Sorting a copy
// proves the first half, the loop over i the second. No level is built; the mask is read straight
// after the Field constructor.
TEST(FieldConstruction, TheColourOrderMovesEveryIndex) {
    TestWorld w;
    LevelProfile p;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        Field f(p);
        auto mask = w.session->colorMask;
        std::array<std::int32_t, 6> sorted = mask;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<std::int32_t, 6>{0, 1, 2, 3, 4, 5}));
        for (int i = 0; i < 6; ++i)
            EXPECT_NE(mask[static_cast<std::size_t>(i)], i) << "seed " << seed;
    }
}

TEST(FieldConstruction, ADrawWithEveryColourBesideItTakesAnyColour) {
    LevelProfile p;
    p.colorCount = 3;
    // A plus shape: the cell under test in the middle and its four straight neighbours, which are
    // given colours by hand below.
    for (int2 c : std::vector<int2>{{1, 1}, {1, 2}, {1, 0}, {2, 1}, {0, 1}})
        p.slots->emplace_back(c);
    Field f(p);
    f.GetSlot(1, 2)->color_id = 1;
    f.GetSlot(1, 0)->color_id = 2;
    f.GetSlot(2, 1)->color_id = 3;
    std::set<int> drawn;
    // The three colours are all taken by neighbours, so excluding them would leave nothing, and
    // the draw falls back to the whole range 1 to 3. With even draws, the chance that 100 of them
    // miss one colour is below 1e-17.
    for (int i = 0; i < 100; ++i) drawn.insert(f.NewRandomChip({1, 1}));
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
    f.GetSlot(0, 1)->color_id = 0;  // still open: excludes nothing
    f.GetSlot(2, 1)->color_id = 0;
    // Now just 1 and 2 are taken, which leaves 3 as the single possible result.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(f.NewRandomChip({1, 1}), 3);
}

TEST(FieldConstruction, CellsWithoutAChipTheirKindOrRoomForItStayEmpty) {
    TestWorld w;
    // Three reasons side by side: a chip kind that yields no chip at (0, 0), a chip record sharing
    // its cell with an obstacle at (1, 0), and an ordinary cell at (2, 0) for contrast.
    auto level = TestWorld::LevelFromPicture(
        {"abo"}, 6, {{'a', Record("Rainbow")}, {'b', Record("SimpleChip", 0, "Block")}});
    SlotSettings dup(2, 0);  // a second record for a coordinate is ignored
    level->slots->push_back(dup);
    w.BuildLevel(level);
    EXPECT_EQ(Slot::GetSlot(0, 0)->chip(), nullptr);
    EXPECT_EQ(Slot::GetSlot(1, 0)->chip(), nullptr);
    EXPECT_NE(Slot::GetSlot(1, 0)->block.get(), nullptr);
    EXPECT_NE(Slot::GetSlot(2, 0)->chip(), nullptr);
    EXPECT_EQ(Slot::all.size(), 3u);
}

TEST(FieldConstruction, GeneratorsStayIdleWhileTheBoardIsBuilt) {
    TestWorld w;
    LegendCell generator;
    generator.record.generator = true;
    w.BuildLevel(TestWorld::LevelFromPicture({"g"}, 6, {{'g', generator}}));
    // The component is already attached and the cell already counts as lit, yet no chip has been
    // made. The single step below is enough for the first one, even though Play was never called.
    EXPECT_NE(Slot::GetSlot(0, 0)->GetComponent<SlotGenerator>(), nullptr);
    EXPECT_EQ(Slot::GetSlot(0, 0)->chip(), nullptr);
    EXPECT_FALSE(Slot::GetSlot(0, 0)->GetShadow());
    w.Step();
    EXPECT_NE(Slot::GetSlot(0, 0)->chip(), nullptr);
}

TEST(FieldConstruction, RemovingTheBoardTwiceIsHarmlessAndANewBoardReplacesTheOld) {
    TestWorld w;
    w.BuildLevel(TestWorld::LevelFromPicture({"oo"}));
    // A Ref can be tested after its object is gone, which a raw pointer could not. It turns false
    // once the step has carried out the removal.
    engine::Ref<engine::GameObject> first = Slot::folder;
    w.fieldAssistant->RemoveField();
    w.fieldAssistant->RemoveField();
    w.Step();
    EXPECT_FALSE(first);
    // This third call meets a board that no longer exists at all, unlike the second, which came in
    // the same frame as the first.
    w.fieldAssistant->RemoveField();
    w.Step();

    w.BuildLevel(TestWorld::LevelFromPicture({"ooo"}));
    EXPECT_EQ(Slot::all.size(), 3u);
    // No RemoveField in between: building has to clear the previous board itself, or two roots
    // named "Slots" would remain.
    w.BuildLevel(TestWorld::LevelFromPicture({"o"}));
    EXPECT_EQ(Slot::all.size(), 1u);
    int boards = 0;
    for (engine::GameObject* r : w.scene.roots())
        if (r->name == "Slots") ++boards;
    EXPECT_EQ(boards, 1);
}

TEST(FieldConstruction, ABoardRemovedWhileItGrowsStopsGrowing) {
    TestWorld w;
    // CreateField takes no argument, so the level is put in place before the task starts. By the
    // frame count above, this board needs 16 + 16 + 1 = 33 frames, and after 5 it is still
    // growing.
    LevelProfile::main = TestWorld::LevelFromPicture(Full(4, 4));
    engine::TaskHandle h = w.fieldAssistant->StartTask(w.fieldAssistant->CreateField());
    w.Step(5);
    w.fieldAssistant->RemoveField();
    w.Step(3);
    EXPECT_FALSE(h.running());
    // The extra steps would let a surviving task add cells again; the folder must stay gone.
    EXPECT_EQ(w.scene.FindByName("Slots"), nullptr);
}

// Whether a chip could still come into the empty cell `e` by falling or sliding.
bool CouldBeFilled(Slot* e) {
    // Callers pass a cell without chip or obstacle. A generator would fill it without help from
    // any neighbour.
    if (e->generator) return true;
    for (Slot* f : Slot::AllLive()) {
        if (!f->chip() || !f->slotGravity) continue;
        Side g = f->slotGravity->gravityDirection;
        // A straight fall is possible in lit and shaded cells alike; the sideways slide below is
        // limited to cells in shadow.
        if ((*f)[g] == e) return true;
        if (!e->GetShadow()) continue;
        // Tries both diagonals. With gravity Bottom and turn 1, the target is BottomLeft and s is
        // Left.
        for (int turn : {1, -1}) {
            if ((*f)[Utils::RotateSide(g, turn)] != e) continue;
            Side s = Utils::RotateSide(g, 2 * turn);
            Slot* below = (*f)[g];
            Slot* beside = (*f)[s];
            // The corner must be passable through existing cells: either below and then sideways,
            // or sideways and then down. If both in-between cells are missing, the diagonal target
            // cannot be reached.
            if ((below && (*below)[s]) || (beside && (*beside)[g])) return true;
        }
    }
    return false;
}

// Checks ownership from both ends: cells point to chips, chips point back, and the scene tree
// agrees. An empty cell without an obstacle must also be one that nothing can fill, so a board
// that stopped too early fails here.
void ExpectEveryChipInExactlyOneCell(TestWorld& w, const std::string& what) {
    std::map<Chip*, int> holders;
    for (Slot* s : Slot::AllLive()) {
        int children = 0;
        for (engine::GameObject* c : s->gameObject()->children())
            if (c->GetComponent<Chip>() && !c->destroyRequested()) ++children;
        EXPECT_LE(children, 1) << what << " cell " << s->coord.ToString();
        if (Chip* c = s->chip()) {
            ++holders[c];
            EXPECT_EQ(c->slot.get(), s) << what;
            EXPECT_EQ(c->gameObject()->parent(), s->gameObject()) << what;
        } else if (!s->block) {
            EXPECT_FALSE(CouldBeFilled(s)) << what << " cell " << s->coord.ToString();
        }
    }
    // The map lookup creates a zero for a chip no cell claimed, so a lost chip fails with 0 and a
    // shared one with 2.
    for (Chip* c : w.scene.FindObjectsOfType<Chip>())
        EXPECT_EQ(holders[c], 1) << what << " chip " << c->gameObject()->name;
}

void SettleOrFail(TestWorld& w, const std::string& what) {
    float waited = 0;
    // The session may report rest before anything has begun to move, so that answer counts only
    // after more than one second. In steps of 0.25 the earliest exit is at 1.25 s, and the wait
    // gives up at 20 s.
    while (waited < 20 && !(w.session->CanIWait() && waited > 1)) {
        w.StepSeconds(0.25f);
        waited += 0.25f;
    }
    EXPECT_TRUE(w.session->CanIWait()) << what << " never came to rest";
}

TEST(ShippedLevels, EachBuildsAndItsFirstGenerationSettlesWithNoChipLostOrDuplicated) {
    std::vector<std::string> files = ListLevelFiles(TestWorld::AssetPath("levels"));
    // With no files the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        // A path without a slash also works: npos + 1 wraps to 0 and keeps the whole string.
        std::string name = path.substr(path.rfind('/') + 1);
        TestWorld w;
        auto level = w.LoadLevelFile("levels/" + name);
        ASSERT_NE(level, nullptr) << name;
        w.BuildLevel(level);
        // Equality also means that no level lists a coordinate twice, since a repeated record
        // makes no second cell.
        EXPECT_EQ(Slot::all.size(), level->slots->size()) << name;
        // Four neighbours can exclude at most four colours, so from five on a free one is left.
        // With fewer colours an equal pair can be unavoidable.
        if (level->colorCount >= 5) {
            EXPECT_EQ(EqualNeighbours(level.get()), 0) << name;
        }
        ExpectEveryChipInExactlyOneCell(w, name + " as built");

        w.Play();
        SettleOrFail(w, name);
        ExpectEveryChipInExactlyOneCell(w, name + " at rest");

        // A cascade on the level's own shape: the lower half emptied at once
        // refills by falling, sliding and generators.
        for (Slot* s : Slot::AllLive())
            if (Chip* c = s->chip(); c && s->y() < level->height / 2) {
                // The chip leaves its cell before its object is destroyed, so the cell is empty
                // for gravity from here on. With height 9 the integer division gives 4, and rows 0
                // to 3 are cleared.
                c->ParentRemove();
                w.scene.Destroy(c->gameObject());
            }
        SettleOrFail(w, name);
        ExpectEveryChipInExactlyOneCell(w, name + " after a cascade");
    }
}

}  // namespace

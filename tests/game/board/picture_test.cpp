/*
 * Checks the text pictures that other tests build their boards from. Board() turns rows of
 * characters into cells, chips and blocks, and Picture() turns the live board back into rows, so a
 * round trip shows that no character loses its meaning. Describe() goes deeper and writes down the
 * scene objects of each cell. The last test uses it to show that a picture board equals one built
 * from a level record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/render/SpriteRenderer.h"
#include "game/TestWorld.h"

namespace {

// Every cell of the board as a line: its object, place, picture and what hangs
// under it (chips by kind, since their colours are drawn per play).
std::vector<std::string> Describe() {
    std::vector<std::string> out;
    // Lines follow the registry's order, so two descriptions are equal only if the cells were also
    // built in the same order.
    for (Slot* s : Slot::AllLive()) {
        std::ostringstream line;
        engine::GameObject* o = s->gameObject();
        engine::Vector3 p = o->transform().position();
        line << o->name << " at " << p.x << "," << p.y << " parent " << o->parent()->name;
        if (auto* sr = o->GetComponent<engine::SpriteRenderer>()) line << " " << sr->sprite.name();
        line << (s->generator ? " generator" : "") << (s->GetShadow() ? " shadow" : "");
        std::vector<std::string> children;
        for (engine::GameObject* c : o->children()) {
            // A chip marked for destruction stays a child until the frame ends and would otherwise
            // show up as part of the board.
            if (c->destroyRequested()) continue;
            Chip* chip = c->GetComponent<Chip>();
            engine::Vector3 q = c->transform().localPosition;
            std::ostringstream child;
            child << (chip ? chip->chipType : c->name) << "@" << q.x << "," << q.y << ","
                  << c->transform().localEulerAngles.z;
            children.push_back(child.str());
        }
        // The order of children under a cell is not part of the comparison, so it is evened out
        // here.
        std::sort(children.begin(), children.end());
        for (const std::string& c : children) line << " [" << c << "]";
        out.push_back(line.str());
    }
    return out;
}

TEST(TestWorldPicture, TopRowFirstAndYUpwards) {
    TestWorld w;
    w.Board({"RG.", "b-#"});
    // The first string is the upper row, so 'R' is at y = 1. The ids checked here are R = 0, G = 1
    // and B = 2.
    EXPECT_EQ(w.ChipAt(0, 1)->id, 0);
    EXPECT_EQ(w.ChipAt(1, 1)->id, 1);
    EXPECT_EQ(w.SlotAt(2, 1), nullptr);
    EXPECT_EQ(w.ChipAt(0, 0)->id, 2);
    // A small letter is a generator cell that also holds a chip of that colour.
    EXPECT_TRUE(w.SlotAt(0, 0)->generator);
    EXPECT_EQ(w.ChipAt(1, 0), nullptr);
    EXPECT_TRUE(w.SlotAt(2, 0)->block);
    EXPECT_EQ(w.SlotAt(2, 0)->block->level, 0);
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"RG.", "b-#"}));
}

TEST(TestWorldPicture, EveryLegendCharacterRoundTrips) {
    TestWorld w;
    // With four rows the last string is y = 0, so the '@' is at (2, 0) and the '2' of the third
    // string at (5, 1).
    const std::vector<std::string> picture{"RGBYPO", "rgbypo", "^-.#12", "*+@$--"};
    w.Board(picture);
    EXPECT_EQ(w.Picture(), picture);
    EXPECT_EQ(w.ChipAt(2, 0)->chipType, "Stone");
    EXPECT_TRUE(w.ChipAt(2, 0)->IsUncolored());
    EXPECT_EQ(w.SlotAt(5, 1)->block->level, 2);
}

TEST(TestWorldPicture, CellsSitOnTheGridCentredOnTheOrigin) {
    TestWorld w;
    w.Board({"RGB", "GBR"});
    const float d = w.parameters->slot_offset;
    // Three columns and two rows centred on the origin: column 0 is one step left of the middle,
    // and row 0 half a step below it, hence -d and -d / 2.
    EXPECT_EQ(w.SlotAt(0, 0)->transform().position(), engine::Vector3(-d, -d / 2, 0));
    EXPECT_EQ(w.ChipAt(2, 1)->transform().position(), engine::Vector3(d, d / 2, 0));
    EXPECT_EQ(w.SlotAt(1, 0)->gameObject()->name, "Slot_1x0");
    EXPECT_EQ(w.SlotAt(1, 0)->gameObject()->parent(), Slot::folder.get());
}

TEST(TestWorldPicture, ExtraCharactersAndANewBoardReplacingTheOld) {
    TestWorld w;
    // '*' already has a meaning in the legend, as the round trip above shows; the entry passed
    // here takes precedence for this board.
    w.Board({"R*R"}, {{'*', {"SimpleBombBlue"}}});
    EXPECT_EQ(w.ChipAt(1, 0)->chipType, "SimpleBomb");
    EXPECT_EQ(w.ChipAt(1, 0)->id, 2);
    w.Board({"G", "G"});
    // The old cells go at the end of a frame, so the live cells are counted only after a step.
    w.Step();
    EXPECT_EQ(Slot::AllLive().size(), 2u);
    EXPECT_EQ(w.level->height, 2);
    EXPECT_EQ(LevelProfile::main, w.level);
}

TEST(TestWorldPicture, APictureBoardIsTheBoardALevelStartBuilds) {
    // The same board in the two alphabets: a test picture, and level characters
    // with a stone for the '@'.
    std::vector<std::string> level;
    {
        // This world ends with the block, before the second one starts, because the cell registry
        // is static. Only the text is carried over.
        TestWorld w;
        w.BuildLevel(
            TestWorld::LevelFromPicture({"^-.", "o#@", "oo-"}, 6, {{'@', {false, [] {
                                                                              SlotSettings s;
                                                                              s.chip = "Stone";
                                                                              return s;
                                                                          }()}}}));
        level = Describe();
    }
    TestWorld w;
    // Matches the level cell by cell: 'r' for '^' and R, G or B for 'o'. The colours may differ
    // because Describe() writes the chip's kind and not its colour.
    w.Board({"r-.", "R#@", "GB-"});
    EXPECT_EQ(Describe(), level);
}

}  // namespace

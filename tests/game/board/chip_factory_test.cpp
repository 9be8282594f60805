/*
 * Checks how FieldAssistant makes chips and puts them into cells. A template key is the kind's
 * content name plus a colour name, or the bare name for an uncoloured kind, and an unknown kind
 * makes nothing. The GetNew calls only unlink a chip they replace, while AddPowerup also destroys
 * it and keeps its colour. Several tests therefore step a frame before they look at the final
 * board.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/FieldAssistant.h"
#include "engine/Random.h"
#include "game/TestWorld.h"

namespace {

// The chip table of the game with a kind whose templates carry no colour name.
RuleTables RulesWithPlainKind() {
    // Only Stone is marked as uncoloured, so its key takes no colour suffix, whatever colour id is
    // asked for.
    RuleTables rules;
    rules.chipInfos = {{"SimpleChip", "SimpleChip", true},
                       {"SimpleBomb", "SimpleBomb", true},
                       {"CrossBomb", "CrossBomb", true},
                       {"Stone", "Stone", false}};
    return rules;
}

TEST(ChipFactory, MakesEachKindFromItsTemplateKeyAndNamesTheObject) {
    TestWorld w;
    w.Board({"---"});
    FieldAssistant& f = *w.fieldAssistant;
    struct Case {
        Chip* chip;
        std::string name;
        std::string type;
        int id;
    };
    // All three chips are made before any is checked, one per column, so the index in the list is
    // also the x of the cell.
    std::vector<Case> cases = {
        {f.GetNewSimpleChip({0, 0}, w.CellPosition(0, 0), 2), "Chip_Blue", "SimpleChip", 2},
        {f.GetNewCrossBomb({1, 0}, w.CellPosition(1, 0), 3), "CrossBomb_Yellow", "CrossBomb", 3},
        {f.GetNewStone({2, 0}, w.CellPosition(2, 0)), "Stone", "Stone", Chip::uncoloredId},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_NE(c.chip, nullptr) << c.name;
        EXPECT_EQ(c.chip->gameObject()->name, c.name);
        EXPECT_EQ(c.chip->chipType, c.type);
        EXPECT_EQ(c.chip->id, c.id);
        EXPECT_EQ(w.ChipAt(static_cast<int>(i), 0), c.chip);
        EXPECT_EQ(c.chip->slot.get(), w.SlotAt(static_cast<int>(i), 0));
    }
    // Goes into the cell of the first case, which is why it comes after the loop.
    Chip* sugar = f.GetSugarChip({0, 0}, w.CellPosition(0, 0));
    ASSERT_NE(sugar, nullptr);
    EXPECT_EQ(sugar->gameObject()->name, "Sugar");
    EXPECT_EQ(sugar->chipType, "Sugar");
}

TEST(ChipFactory, GetNewBombFormsItsKeyFromTheKindAndTheClampedColour) {
    TestWorld w(RulesWithPlainKind());
    w.Board({"-"});
    FieldAssistant& f = *w.fieldAssistant;
    struct Case {
        std::string kind;
        int id;
        std::string key;
    };
    // Ids outside the six colours are clamped: the universal id ends at the last colour, Orange,
    // and the uncoloured id at the first, Red. Stone ignores its id of 4. Every case uses the same
    // cell, so each chip takes over from the one before.
    for (const Case& c :
         std::vector<Case>{{"CrossBomb", 3, "CrossBombYellow"},
                           {"SimpleBomb", Chip::universalColorId, "SimpleBombOrange"},
                           {"SimpleBomb", Chip::uncoloredId, "SimpleBombRed"},
                           {"Stone", 4, "Stone"}}) {
        Chip* chip = f.GetNewBomb({0, 0}, c.kind, w.CellPosition(0, 0), c.id);
        ASSERT_NE(chip, nullptr) << c.key;
        EXPECT_EQ(chip->gameObject()->name, c.key);
        EXPECT_EQ(w.ChipAt(0, 0), chip);
    }
}

TEST(ChipFactory, UnknownKindMakesNothingAndLeavesTheCellAlone) {
    TestWorld w;
    w.Board({"R"});
    Chip* before = w.ChipAt(0, 0);
    // Counted beforehand, so that an object made for the unknown kind and left in the scene would
    // show up after the step.
    std::size_t objects = w.scene.objectCount();
    EXPECT_EQ(w.fieldAssistant->GetNewBomb({0, 0}, "Rainbow", w.CellPosition(0, 0), 1), nullptr);
    EXPECT_EQ(w.fieldAssistant->AddPowerup({0, 0}, "Rainbow"), nullptr);
    w.Step();
    EXPECT_EQ(w.scene.objectCount(), objects);
    EXPECT_EQ(w.ChipAt(0, 0), before);
}

TEST(ChipFactory, ANewChipInAnEmptyCellStartsAtTheGivenPositionAReplacementWhereTheOldOneIs) {
    TestWorld w;
    w.Board({"-R"});
    // Off the cell's centre on purpose, so the check can tell the given position from a snap to
    // the cell.
    engine::Vector3 spawn = w.CellPosition(0, 0) + engine::Vector3(0, 0.4f, 0);
    Chip* fresh = w.fieldAssistant->GetNewSimpleChip({0, 0}, spawn, 1);
    EXPECT_EQ(fresh->transform().position(), spawn);

    Chip* old = w.ChipAt(1, 0);
    // The old chip is moved off centre, so its place differs from the position passed to
    // GetNewBomb, and the check shows which of the two was used.
    old->transform().localPosition = {0.1f, 0.2f, 0};  // still on its way in
    engine::Vector3 oldAt = old->transform().position();
    Chip* bomb = w.fieldAssistant->GetNewBomb({1, 0}, "SimpleBomb", w.CellPosition(1, 0), 0);
    EXPECT_EQ(bomb->transform().position(), oldAt);
    EXPECT_EQ(w.ChipAt(1, 0), bomb);
    // The old chip lost its cell but is left to whoever replaced it.
    EXPECT_EQ(old->slot.get(), nullptr);
    EXPECT_FALSE(old->destroying);
}

TEST(ChipFactory, RandomPlainChipsTakeOnlyTheLevelsColours) {
    TestWorld w;
    w.Board({"-"});
    w.fieldAssistant->field.colorCount = 4;
    // A draw picks among the first colorCount entries of the mask. With 4 these are 5, 3, 0 and 1,
    // so ids 2 and 4 must not appear.
    w.session->colorMask = {5, 3, 0, 1, 2, 4};
    std::set<int> ids;
    // With four equally likely colours, the chance that 200 draws miss one is about 4 × 0.75^200,
    // practically zero; the fixed seed also makes the outcome repeatable.
    for (int i = 0; i < 200; ++i) {
        Chip* c = w.fieldAssistant->GetNewSimpleChip({0, 0}, w.CellPosition(0, 0));
        ids.insert(c->id);
        // Leaves the cell empty for the next draw, so each chip is a fresh one and not a
        // replacement.
        c->ParentRemove();
        w.scene.Destroy(c->gameObject());
    }
    EXPECT_EQ(ids, (std::set<int>{5, 3, 0, 1}));
}

TEST(ChipFactory, AddPowerupKeepsTheColourAndTakesTheOldChipsPlace) {
    TestWorld w;
    w.Board({"GY"});
    Chip* old = w.ChipAt(1, 0);
    Chip* bomb = w.fieldAssistant->AddPowerup({1, 0}, "CrossBomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->gameObject()->name, "CrossBombYellow");
    EXPECT_EQ(w.ChipAt(1, 0), bomb);
    // The old chip is only marked here; the step below carries out its removal and shows that this
    // does not take the bomb out of the cell.
    EXPECT_TRUE(old->gameObject()->destroyRequested());
    w.Step();
    EXPECT_EQ(w.ChipAt(1, 0), bomb);
    EXPECT_EQ(w.ChipAt(0, 0)->id, 1);
}

TEST(ChipFactory, AddPowerupOnAnEmptyCellPicksAnyColourAtTheCell) {
    TestWorld w;
    w.Board({"-"});
    // There is no old chip to take a colour from, so the test accepts any real colour and checks
    // only the place.
    Chip* bomb = w.fieldAssistant->AddPowerup({0, 0}, "SimpleBomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->IsColored());
    EXPECT_EQ(bomb->transform().position(), w.CellPosition(0, 0));
}

TEST(ChipFactory, AddPowerupAnywhereTurnsOneRestingPlainChip) {
    TestWorld w;
    // Four plain chips, a stone and a sugar: one conversion must leave one bomb and three plain
    // chips.
    w.Board({"RG@", "BY$"});
    w.fieldAssistant->AddPowerup("SimpleBomb");
    w.Step();
    int bombs = 0, plain = 0;
    for (Slot* s : Slot::AllLive()) {
        ASSERT_NE(s->chip(), nullptr);
        if (s->chip()->chipType == "SimpleBomb") ++bombs;
        if (s->chip()->chipType == "SimpleChip") ++plain;
    }
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(plain, 3);
    // Stone and sugar are never chosen.
    EXPECT_EQ(w.ChipAt(2, 1)->chipType, "Stone");
    EXPECT_EQ(w.ChipAt(2, 0)->chipType, "Sugar");
}

TEST(ChipFactory, AddPowerupAnywherePlacesNothingWhileEveryPlainChipIsBusy) {
    TestWorld w;
    w.Board({"RG$"});
    // With both plain chips busy and the sugar not eligible, no candidate is left, so the picture
    // must stay as drawn.
    w.ChipAt(0, 0)->setBusy(true);
    w.ChipAt(1, 0)->setBusy(true);
    w.fieldAssistant->AddPowerup("SimpleBomb");
    w.Step();
    EXPECT_EQ(w.Picture(), (std::vector<std::string>{"RG$"}));
}

TEST(ChipFactory, BlockCrushWithRadiusHitsOnlyNeighboursThatAcceptIt) {
    // An obstacle that refuses hits from matches beside it.
    class Aloof : public engine::ComponentOf<Aloof, IBlock> {
      public:
        int hits = 0;
        // Only counts the call and keeps the level, so the obstacle stays in its cell through both
        // crushes.
        void BlockCrush(bool) override { ++hits; }
        bool CanBeCrushedByNearSlot() override { return false; }
        void Initialize() override {}
        bool CanItContainChip() override { return false; }
        int GetLevels() override { return 1; }
    };
    TestWorld w;
    engine::GameObject* t = w.scene.CreateTemplate("Aloof");
    t->AddComponent<Aloof>();
    // Has to come before PutBlock, which looks the template up by its key.
    w.AddTemplate(t);
    w.Board({"-R-", "---"});
    // Seen from (1, 1), this one is to the left, the next is below and the ordinary Block is to
    // the right.
    auto* aloof = static_cast<Aloof*>(w.PutBlock(0, 1, 0, "Aloof"));
    auto* own = static_cast<Aloof*>(w.PutBlock(1, 0, 0, "Aloof"));
    IBlock* block = w.PutBlock(2, 1, 1);
    w.session->EventCounter();  // a new event: each obstacle may take one hit

    // All three are neighbours of the crushed cell, but only the Block accepts hits from beside
    // it, and it drops from 1 to 0.
    w.fieldAssistant->BlockCrush({1, 1}, true, false);
    EXPECT_EQ(aloof->hits, 0);
    EXPECT_EQ(own->hits, 0);  // below, and refuses too
    EXPECT_EQ(block->level, 0);

    // Now the target is the cell of the lower obstacle itself, so its refusal of hits from
    // neighbours does not apply.
    w.fieldAssistant->BlockCrush({1, 0}, true, true);
    EXPECT_EQ(own->hits, 1);  // a cell's own obstacle is always hit
}

}  // namespace

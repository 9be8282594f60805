#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdlib>

#include "chips/SimpleBomb.h"
#include "chips/SimpleChip.h"
#include "game/TestWorld.h"

namespace {

using Picture = std::vector<std::string>;

// Lets a bomb go off: bombs ignore requests in the event they were born in.
void NextEvent(TestWorld& w) {
    w.session->EventCounter();
}

TEST(SimpleChip, FreesItsCellAfterATenthOfASecondNotAtTheEndOfItsClip) {
    TestWorld w;
    w.Board({"R"});
    engine::Ref<Chip> c = w.ChipAt(0, 0);
    c->DestroyChip();
    EXPECT_TRUE(c->busy());
    w.Step(5);
    EXPECT_EQ(w.ChipAt(0, 0), c.get()) << "freed too early";
    w.Step(1);  // 6 frames of 1/60 s
    EXPECT_EQ(w.ChipAt(0, 0), nullptr);
    EXPECT_TRUE(c) << "the clip still plays";
    EXPECT_TRUE(c->IsPlaying("Destroying"));
    EXPECT_FALSE(c->busy());
    w.StepSeconds(1);
    EXPECT_FALSE(c);
}

TEST(SimpleChip, EndangersOnlyItselfWithWeightOne) {
    TestWorld w;
    w.Board({"RG"});
    std::vector<Chip*> stack;
    w.ChipAt(0, 0)->GetDangeredChips(stack);
    EXPECT_EQ(stack, std::vector<Chip*>{w.ChipAt(0, 0)});
    EXPECT_EQ(w.ChipAt(0, 0)->GetPotencial(), 2);
}

TEST(SimpleBomb, RefusesDestructionInItsBirthEventAndGoesOffInALaterOne) {
    TestWorld w;
    w.Board({"G*B"});
    Chip* bomb = w.ChipAt(1, 0);
    ASSERT_EQ(bomb->chipType, "SimpleBomb");
    bomb->DestroyChip();
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"G*B"}));
    EXPECT_FALSE(bomb->destroying);
    EXPECT_FALSE(bomb->busy());

    NextEvent(w);
    bomb->DestroyChip();
    EXPECT_TRUE(bomb->busy());
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"---"}));
    EXPECT_EQ(w.session->score, 6) << "3 points per neighbour, nothing for the bomb";
}

TEST(SimpleBomb, InACornerDestroysOnlyItsThreeNeighbours) {
    TestWorld w;
    w.Board({"BYPO",  //
             "GRBY",  //
             "*GRP"});
    NextEvent(w);
    w.ChipAt(0, 0)->DestroyChip();
    w.StepSeconds(1);
    EXPECT_EQ(w.Picture(), (Picture{"BYPO",  //
                                    "--BY",  //
                                    "--RP"}));
    EXPECT_EQ(w.session->score, 9);
}

// The first bomb takes the second with it; the second's blast reaches one more
// cell. Three neighbours destroyed in all, 3 points each.
TEST(SimpleBomb, SetsOffANeighbouringBomb) {
    TestWorld w;
    w.Board({"GR**BG"});
    NextEvent(w);
    w.ChipAt(2, 0)->DestroyChip();
    w.StepSeconds(1.5f);
    EXPECT_EQ(w.Picture(), (Picture{"G----G"}));
    EXPECT_EQ(w.session->score, 9);
    EXPECT_TRUE(Chip::busyList.empty());
}

// Two bombs hit the obstacle between them in the same event: one hit counts.
TEST(SimpleBomb, ANeighbouringObstacleTakesOneUnforcedHitPerEvent) {
    TestWorld w;
    w.Board({"*2*"});
    NextEvent(w);
    w.ChipAt(0, 0)->DestroyChip();
    w.ChipAt(2, 0)->DestroyChip();
    w.StepSeconds(1);
    ASSERT_NE(w.SlotAt(1, 0)->block, nullptr);
    EXPECT_EQ(w.SlotAt(1, 0)->block->level, 1);
    EXPECT_EQ(w.Picture(), (Picture{"-1-"}));
}

TEST(SimpleBomb, EndangersItsNeighboursAndFollowsOtherBombs) {
    TestWorld w;
    w.Board({"RGB-",  //
             "Y*GR",  //
             "PR*B"});
    std::vector<Chip*> stack;
    w.ChipAt(1, 1)->GetDangeredChips(stack);
    // The bomb, its eight neighbours (the second bomb among them) and the two
    // cells only the second bomb reaches; nobody twice.
    EXPECT_EQ(stack.size(), 11u);
    EXPECT_EQ(stack.front(), w.ChipAt(1, 1));
    EXPECT_NE(std::find(stack.begin(), stack.end(), w.ChipAt(3, 0)), stack.end());
    EXPECT_NE(std::find(stack.begin(), stack.end(), w.ChipAt(3, 1)), stack.end());
}

// 1 + 7 per endangered chip, + 10 per blocked straight neighbour of each.
TEST(SimpleBomb, PotencialCountsEndangeredChipsAndTheirObstacles) {
    struct Case {
        Picture board;
        int x, y;
        int potencial;
    };
    for (const Case& k : {Case{{"R*G"}, 1, 0, 1 + 7 * 3}, Case{{"#R*G"}, 2, 0, 1 + 7 * 3 + 10},
                          Case{{"RGB", "Y*P", "ORG"}, 1, 1, 1 + 7 * 9}}) {
        SCOPED_TRACE(k.board[0]);
        TestWorld w;
        w.Board(k.board);
        EXPECT_EQ(w.ChipAt(k.x, k.y)->GetPotencial(), k.potencial);
    }
}

// The mix clears exactly the diamond of radius 3 (the bomb itself hides), forces
// one hit on every obstacle in it, and sets off the bombs it reaches even if
// they were born in the current event.
TEST(SimpleMix, ClearsExactlyTheDiamondAndForcesOneHitOnItsObstacles) {
    TestWorld w;
    w.Board({"RGBYPORGB",  //
             "GBYPORGB*",  //
             "BYPORGBYP",  //
             "YPO2RGBYP",  //
             "POR1*YPOR",  //
             "ORGB2POR2",  //
             "RGBYPORGB",  //
             "GBYPORGBY",  //
             "BYPORGBYP"});
    // (8, 7): a bomb outside the diamond, untouched.
    engine::Ref<Chip> bomb = w.ChipAt(4, 4);
    ASSERT_TRUE(
        bomb->gameObject()->SendMessage("SimpleMix", std::any(static_cast<Chip*>(nullptr))));
    EXPECT_TRUE(bomb->busy());
    EXPECT_EQ(w.session->eventCount, 3);
    w.StepSeconds(2);

    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE(int2(x, y).ToString());
            const bool inside = std::abs(x - 4) + std::abs(y - 4) <= 3;
            Slot* s = w.SlotAt(x, y);
            if (x == 8 && y == 3) {
                ASSERT_NE(s->block, nullptr);
                EXPECT_EQ(s->block->level, 2) << "outside the diamond";
                continue;
            }
            if (s->block) {
                EXPECT_TRUE(inside);
                continue;
            }
            if (inside)
                EXPECT_EQ(s->chip(), nullptr);
            else
                EXPECT_NE(s->chip(), nullptr);
        }
    EXPECT_EQ(w.SlotAt(3, 5)->block->level, 1);
    EXPECT_EQ(w.SlotAt(3, 4)->block->level, 0);
    EXPECT_EQ(w.SlotAt(4, 3)->block->level, 1);
    EXPECT_EQ(w.ChipAt(8, 7)->chipType, "SimpleBomb");
    EXPECT_FALSE(bomb);
    EXPECT_TRUE(Chip::busyList.empty());
}

TEST(SimpleMix, TheSecondBombInTheDiamondGoesOffWithItsOwnBlast) {
    TestWorld w;
    w.Board({"RGBYPORGB",  //
             "GBYP*RGBY",  //
             "BYPORGBYP",  //
             "YPORGBYPO",  //
             "PORG*BYPO",  //
             "ORGBYPORG",  //
             "RGBYPORGB",  //
             "GBYPORGBY",  //
             "BYPORGBYP"});
    // (4, 7) is at distance 3: its blast reaches row 8, outside the diamond.
    w.ChipAt(4, 4)->GetComponent<SimpleBomb>()->SimpleMix(nullptr);
    w.StepSeconds(2);
    EXPECT_EQ(w.Picture()[0], "RGB---RGB");
    EXPECT_TRUE(Chip::busyList.empty());
}

}  // namespace

/*
 * Plays swap requests on small boards and checks what they leave behind: which cell holds which
 * chip, the movement stamps, the move and event counters, and the busy and swaping flags. A test
 * lays out a board, calls Play, remembers two chips and their cells, asks for the swap and steps
 * frames until the session's swaping flag drops. Refused requests start from the same board with
 * one condition broken. The mix tests hand their own rule table to the world and put probes on the
 * bombs to see which of the two is asked to mix.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "game/TestWorld.h"

namespace {

// Records the mix operations performed on its chip's object.
class MixProbe : public engine::ComponentOf<MixProbe> {
  public:
    std::vector<Chip*> calls;
    bool Invoke(std::string_view operation, const std::any& argument) override {
        if (operation != "ProbeMix") return false;
        // any_cast throws std::bad_any_cast if the argument is not a Chip*, so a mix called with
        // another argument type fails the test loudly.
        calls.push_back(std::any_cast<Chip*>(argument));
        return true;
    }
};

RuleTables ProbeMixRules() {
    RuleTables r;
    // This is the one pair with a mix, so the red and green chips of APairWithoutAMixDoesNothing
    // have no entry to match.
    r.mixes = {{Pair("CrossBomb", "SimpleBomb"), "ProbeMix"}};
    return r;
}

class SwapTest : public ::testing::Test {
  protected:
    explicit SwapTest(RuleTables rules = {}) : w(std::move(rules)) {}

    // Red three in the top row once (1, 0) and (1, 1) trade places.
    void KeptBoard() {
        // Rows are listed from the top, so row 0 is GRG and row 1 is RGR. The red chip at (1, 0)
        // and the green one at (1, 1) trade places, and row 1 then reads RRR.
        w.Board({"BYB", "RGR", "GRG"});
        w.Play();
        a = w.ChipAt(1, 0);
        b = w.ChipAt(1, 1);
        // The cells are kept apart from the chips because ChipAt gives a different chip once the
        // swap is done.
        cellA = w.SlotAt(1, 0);
        cellB = w.SlotAt(1, 1);
    }
    void Request(bool onlyForMatching = false, bool byAI = false) {
        w.session->SwapByPlayer(a, b, onlyForMatching, byAI);
    }
    // Steps until the swap has ended (or two seconds have passed).
    void Finish() {
        // The frame limit keeps a swap that never ends from hanging the run; the test's own
        // expectations fail instead.
        for (int i = 0; i < 120 && w.session->swaping; ++i) w.Step();
        w.Step();
    }

    TestWorld w;
    Chip* a = nullptr;
    Chip* b = nullptr;
    Slot* cellA = nullptr;
    Slot* cellB = nullptr;
};

TEST_F(SwapTest, AKeptSwapCostsOneMoveAndStampsTheNeighbourNewest) {
    KeptBoard();
    Request();
    EXPECT_TRUE(w.session->swaping);
    // Both chips are busy as soon as the request returns, before a frame has passed.
    EXPECT_TRUE(a->busy() && b->busy());
    Finish();
    EXPECT_EQ(cellB->chip(), a);
    EXPECT_EQ(cellA->chip(), b);
    EXPECT_EQ(a->transform().position(), cellB->transform().position());
    EXPECT_EQ(b->transform().position(), cellA->transform().position());
    EXPECT_EQ(w.session->movesCount, 29);
    EXPECT_EQ(w.session->eventCount, 1);
    // The dragged chip is stamped first and its neighbour second, so a gets 1, b gets 2 and the
    // session's last id is 2.
    EXPECT_EQ(w.session->lastMovementId, 2);
    EXPECT_EQ(a->movementID, 1);
    EXPECT_EQ(b->movementID, 2);
    EXPECT_FALSE(a->busy() || b->busy());
    EXPECT_FALSE(w.session->swaping);
    // The swap resolves nothing itself.
    EXPECT_FALSE(a->destroying);
    EXPECT_EQ(w.session->score, 0);
}

TEST_F(SwapTest, AFailedSwapGoesThereAndBackAndCostsNoMove) {
    // Four cells in a two by two square cannot hold a line of three, so this swap is bound to be
    // undone.
    w.Board({"RR", "GB"});
    w.Play();
    a = w.ChipAt(0, 1);
    b = w.ChipAt(1, 1);
    cellA = w.SlotAt(0, 1);
    cellB = w.SlotAt(1, 1);
    const engine::Vector3 posA = cellA->transform().position();
    const engine::Vector3 posB = cellB->transform().position();
    Request();
    bool wasAcross = false;
    float farthest = 0;
    for (int i = 0; i < 120 && w.session->swaping; ++i) {
        w.Step();
        // Sampled in each frame, because after the return trip nothing in the cells shows that the
        // exchange took place.
        wasAcross = wasAcross || a->slot == cellB;
        farthest = std::max(farthest, engine::Vector3::Distance(a->transform().position(), posA));
    }
    EXPECT_TRUE(wasAcross);
    EXPECT_NEAR(farthest, engine::Vector3::Distance(posA, posB), 0.05f);
    EXPECT_EQ(cellA->chip(), a);
    EXPECT_EQ(cellB->chip(), b);
    EXPECT_EQ(a->transform().position(), posA);
    EXPECT_EQ(b->transform().position(), posB);
    EXPECT_EQ(w.session->movesCount, 30);
    // The attempt counts as an event although it is undone and the moves stay at 30. Compare the
    // refusals below, where the event count stays 0.
    EXPECT_EQ(w.session->eventCount, 1);
    // Two stamps on arrival and two more on the way back.
    EXPECT_EQ(w.session->lastMovementId, 4);
    EXPECT_EQ(a->movementID, 3);
    EXPECT_EQ(b->movementID, 4);
    EXPECT_FALSE(a->busy() || b->busy());
}

TEST_F(SwapTest, TheChipsArcToOppositeSidesOfTheirPath) {
    KeptBoard();
    const float x = cellA->transform().position().x;
    Request();
    // The check has to fall in mid-flight: a straight vertical path would keep x unchanged, and at
    // the end both chips are back on the line.
    w.StepSeconds(0.1f);
    // A vertical swap bows along x: the dragged chip one way, its partner the other.
    EXPECT_GT(a->transform().position().x - x, 0.1f);
    EXPECT_LT(b->transform().position().x - x, -0.1f);
    Finish();
}

struct Refusal {
    // Also the suffix of the generated test's name, so GoogleTest needs it to be unique and made
    // of letters, digits or underscores.
    const char* name;
    // The chips come by reference so that a case can replace the request's arguments, as
    // NoNeighbourChip does with b.
    std::function<void(SwapTest&, TestWorld&, Chip*& a, Chip*& b)> arrange;
};

class SwapRefusal : public SwapTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SwapRefusal, ChangesNothing) {
    KeptBoard();
    GetParam().arrange(*this, w, a, b);
    // Read after arrange, since NoMovesLeft sets the moves to 0 and AnotherSwapRuns raises the
    // flag itself. The refusal must leave both as it found them.
    const int moves = w.session->movesCount;
    const bool swapingBefore = w.session->swaping;
    Request();
    w.StepSeconds(0.6f);
    EXPECT_EQ(cellA->chip(), a);
    EXPECT_EQ(a->movementID, 0);
    EXPECT_EQ(w.session->movesCount, moves);
    EXPECT_EQ(w.session->eventCount, 0);
    EXPECT_EQ(w.session->lastMovementId, 0);
    EXPECT_EQ(w.session->swaping, swapingBefore);
    EXPECT_FALSE(a->busy());
}

// Each case spoils one condition of a request that would otherwise succeed. In AChipMoves the busy
// chip, at (0, 2), is neither of the two being swapped: one moving chip elsewhere on the board is
// enough to refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapRefusal,
    ::testing::Values(
        Refusal{"SessionNotLive",
                [](SwapTest&, TestWorld& w, Chip*&, Chip*&) { w.session->isPlaying = false; }},
        Refusal{"NoInteraction",
                [](SwapTest&, TestWorld& w, Chip*&, Chip*&) { w.session->iteraction = false; }},
        Refusal{"AnotherSwapRuns",
                [](SwapTest&, TestWorld& w, Chip*&, Chip*&) { w.session->swaping = true; }},
        Refusal{"NoNeighbourChip", [](SwapTest&, TestWorld&, Chip*&, Chip*& b) { b = nullptr; }},
        Refusal{"ChipDestroying",
                [](SwapTest&, TestWorld&, Chip*&, Chip*& b) { b->destroying = true; }},
        Refusal{"AChipMoves",
                [](SwapTest&, TestWorld& w, Chip*&, Chip*&) { w.ChipAt(0, 2)->setBusy(true); }},
        Refusal{"CoveredCell",
                [](SwapTest&, TestWorld& w, Chip*&, Chip*&) { w.PutBlock(1, 1, 0); }},
        Refusal{"NoMovesLeft",
                [](SwapTest&, TestWorld& w, Chip*&, Chip*&) { w.session->movesCount = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwapTest, ASecondRequestWhileOneAnimatesIsRefused) {
    KeptBoard();
    Request();
    w.Step(3);
    // These chips take no part in the running swap, so the refusal comes from the swap under way
    // and not from their own state.
    Chip* c = w.ChipAt(0, 0);
    Chip* d = w.ChipAt(0, 1);
    w.session->SwapByPlayer(c, d, false, false);
    Finish();
    EXPECT_EQ(w.ChipAt(0, 0), c);
    EXPECT_EQ(w.session->movesCount, 29);
    EXPECT_EQ(w.session->eventCount, 1);
}

TEST_F(SwapTest, OnlyForMatchingKeepsASwapThatMatchesNothing) {
    w.Board({"RG"});
    w.Play();
    a = w.ChipAt(0, 0);
    b = w.ChipAt(1, 0);
    // Two chips cannot make a three, so without the flag they would return as in
    // AFailedSwapGoesThereAndBackAndCostsNoMove. With it they stay, and the move is charged.
    Request(true, false);
    Finish();
    EXPECT_EQ(w.ChipAt(1, 0), a);
    EXPECT_EQ(w.ChipAt(0, 0), b);
    EXPECT_EQ(w.session->movesCount, 29);
}

TEST_F(SwapTest, AnAISwapRunsWithoutInteractionAndCostsNoMove) {
    KeptBoard();
    // This alone refuses a player's request, as the NoInteraction case shows; the byAI argument is
    // what lets the swap through.
    w.session->iteraction = false;
    Request(false, true);
    Finish();
    EXPECT_EQ(cellB->chip(), a);
    EXPECT_EQ(w.session->movesCount, 30);
    EXPECT_EQ(w.session->eventCount, 1);
}

TEST_F(SwapTest, AChipDestroyedOnTheWayReleasesThePartnerWithoutTheExchange) {
    KeptBoard();
    Request();
    w.Step(3);
    w.scene.Destroy(b->gameObject());
    // Frames for the running swap to notice that its partner is gone. From here on b must not be
    // used, as its object has been destroyed.
    w.Step(2);
    EXPECT_EQ(cellA->chip(), a);
    EXPECT_FALSE(w.session->swaping);
    // Left halfway, it goes back to its cell on its own.
    w.StepSeconds(0.5f);
    EXPECT_EQ(cellA->chip(), a);
    EXPECT_FALSE(a->busy());
    EXPECT_FALSE(w.session->swaping);
    EXPECT_EQ(w.session->movesCount, 30);
    EXPECT_EQ(w.session->eventCount, 0);
}

TEST_F(SwapTest, StoppingTheSessionTasksMidSwapLeavesNoSwapUnderWay) {
    KeptBoard();
    Request();
    w.Step(5);
    ASSERT_TRUE(w.session->swaping);
    w.session->StopAllTasks();
    // Checked before the next frame, because a flag left raised would make the session refuse
    // later requests.
    EXPECT_FALSE(w.session->swaping);
    w.Step();
    EXPECT_FALSE(w.session->swaping);
}

TEST_F(SwapTest, RequestsFromTheChipAndFromAMoveSwapTheNeighbours) {
    KeptBoard();
    Chip::Swap(a, Side::Top);
    Finish();
    EXPECT_EQ(cellB->chip(), a);

    // No neighbour below the bottom row: nothing happens.
    Chip::Swap(w.ChipAt(0, 0), Side::Bottom);
    EXPECT_FALSE(w.session->swaping);

    Move move;
    move.from = int2(1, 1);
    move.to = int2(1, 0);
    // Going back restores the starting board, which has no three, so the first flag is needed for
    // the chips to stay. The two kept swaps take the moves from 30 to 28.
    w.session->SwapByPlayer(move, true, false);
    Finish();
    EXPECT_EQ(cellA->chip(), a);
    EXPECT_EQ(w.session->movesCount, 28);
}

TEST_F(SwapTest, PlainSwapTradesCellsWithTwoStamps) {
    w.Board({"RG#"});
    a = w.ChipAt(0, 0);
    b = w.ChipAt(1, 0);
    // No Play and no frames here: Swap exchanges the chips at once, without animation or a move
    // count.
    w.session->Swap(a, b);
    EXPECT_EQ(w.ChipAt(1, 0), a);
    EXPECT_EQ(w.ChipAt(0, 0), b);
    EXPECT_EQ(a->movementID, 1);
    EXPECT_EQ(b->movementID, 2);
    EXPECT_EQ(w.session->lastMovementId, 2);
    EXPECT_FALSE(a->busy() || b->busy());

    // A cell with a block keeps its chip.
    Chip* covered = w.Put(2, 0, "SimpleChipBlue");
    w.session->Swap(a, covered);
    EXPECT_EQ(w.ChipAt(1, 0), a);
    EXPECT_EQ(w.session->lastMovementId, 2);
    w.session->Swap(a, a);
    w.session->Swap(a, nullptr);
    EXPECT_EQ(w.session->lastMovementId, 2);
}

// ---- Bomb mixes

struct MixCase {
    const char* name;
    int2 dragged;
    int2 partner;
    int2 targetCell;  // where the target chip starts
    int2 emptied;     // the cell left empty
};

class MixTest : public SwapTest, public ::testing::WithParamInterface<MixCase> {
  protected:
    MixTest() : SwapTest(ProbeMixRules()) {}
};

TEST_P(MixTest, TheTargetPerformsTheMixAndTheMoveIsCountedLater) {
    const MixCase& c = GetParam();
    w.Board({"*+"});
    w.Play();
    a = w.ChipAt(c.dragged.x, c.dragged.y);
    b = w.ChipAt(c.partner.x, c.partner.y);
    Chip* target = w.ChipAt(c.targetCell.x, c.targetCell.y);
    // The target is the line bomb in both cases, whether it was dragged or waiting.
    Chip* other = target == a ? b : a;
    // The probes go on before the request so that they are there when the mix is called. The one
    // on the other chip proves that it is not asked as well.
    MixProbe* probe = target->gameObject()->AddComponent<MixProbe>();
    MixProbe* otherProbe = other->gameObject()->AddComponent<MixProbe>();
    const engine::Vector3 partnerPos = b->transform().position();

    Request();
    for (int i = 0; i < 60 && probe->calls.empty(); ++i) {
        w.Step();
        // The partner waits where it is and the dragged chip comes onto it.
        if (probe->calls.empty()) {
            EXPECT_EQ(b->transform().position(), partnerPos);
        }
    }
    ASSERT_EQ(probe->calls, std::vector<Chip*>{other});
    EXPECT_TRUE(otherProbe->calls.empty());
    // The mix happens in the partner's cell. In CrossOntoSimple the target starts at (1, 0), ends
    // at (0, 0) and leaves (1, 0) empty.
    EXPECT_EQ(w.SlotAt(c.partner.x, c.partner.y)->chip(), target);
    EXPECT_EQ(w.ChipAt(c.emptied.x, c.emptied.y), nullptr);
    EXPECT_TRUE(other->destroying);
    EXPECT_FALSE(w.session->swaping);
    EXPECT_EQ(w.session->eventCount, 0);

    EXPECT_EQ(w.session->movesCount, 30);
    w.StepSeconds(0.25f);
    // The charge falls between 0.25 and 0.35 seconds after the mix, so the counter still reads 30
    // here and 29 after the next wait.
    EXPECT_EQ(w.session->movesCount, 30);
    w.StepSeconds(0.1f);
    EXPECT_EQ(w.session->movesCount, 29);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, MixTest,
    ::testing::Values(
        // The area bomb dragged onto the line bomb: the line bomb stays and mixes.
        MixCase{"SimpleOntoCross", {0, 0}, {1, 0}, {1, 0}, {0, 0}},
        // The other way: the line bomb moves into the area bomb's cell and mixes there.
        MixCase{"CrossOntoSimple", {1, 0}, {0, 0}, {1, 0}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixChips, APairWithoutAMixDoesNothing) {
    TestWorld w(ProbeMixRules());
    w.Board({"RG"});
    Chip* a = w.ChipAt(0, 0);
    Chip* b = w.ChipAt(1, 0);
    w.session->MixChips(a, b);
    EXPECT_EQ(w.ChipAt(0, 0), a);
    EXPECT_FALSE(a->destroying || b->destroying);
}

}  // namespace

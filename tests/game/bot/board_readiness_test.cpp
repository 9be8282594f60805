// The bot moves only on a board a player would move on: quiet, taking swaps,
// and without a match waiting for the solution search.

#include <gtest/gtest.h>

#include "bot/BoardReadiness.h"
#include "game/session/SessionWorld.h"

namespace {

TEST(BoardReadiness, AQuietBoardWithMovesLeftIsReady) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    s.StepSeconds(0.5f);
    EXPECT_TRUE(BoardIsReadyForMove(*s.w.session));
}

TEST(BoardReadiness, AMatchWaitingForTheSearchIsNotReadyUntilItIsResolved) {
    SessionWorld s;
    // The bottom row holds a line of three that has just landed: the search
    // looks a moment after the last chip moved.
    s.StartOn({"GBYBo",  //
               "RRRGB"});
    s.w.ChipAt(0, 0)->movementID = s.w.session->GetMovementID();
    s.Step();
    ASSERT_TRUE(s.w.session->CanIWait());
    EXPECT_FALSE(BoardIsReadyForMove(*s.w.session));
    ASSERT_TRUE(s.StepUntil([&] { return BoardIsReadyForMove(*s.w.session); }, 5));
    EXPECT_TRUE(s.w.session->FindSolutions().empty());
    EXPECT_GT(s.w.session->score, 0);
}

TEST(BoardReadiness, NotWhileASwapIsUnderWayNorWithoutMovesNorAfterTheTarget) {
    struct Case {
        const char* what;
        void (*change)(SessionWorld&);
    };
    const Case cases[] = {
        {"a swap under way",
         [](SessionWorld& s) {
             s.w.session->SwapByPlayer(s.w.ChipAt(3, 1), s.w.ChipAt(2, 1), false, false);
             s.Step();
         }},
        {"no moves left", [](SessionWorld& s) { s.w.session->movesCount = 0; }},
        {"the target reached", [](SessionWorld& s) { s.w.session->reachedTheTarget = true; }},
        {"swaps switched off", [](SessionWorld& s) { s.w.session->iteraction = false; }},
        {"the session over", [](SessionWorld& s) { s.w.session->isPlaying = false; }},
    };
    for (const Case& c : cases) {
        SessionWorld s;
        s.StartOn({"RRGR",  //
                   "GBYB"});
        s.StepSeconds(0.5f);
        ASSERT_TRUE(BoardIsReadyForMove(*s.w.session)) << c.what;
        c.change(s);
        EXPECT_FALSE(BoardIsReadyForMove(*s.w.session)) << c.what;
    }
}

}  // namespace

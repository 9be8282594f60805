// The jelly level as the game ships it: its goal counted on the start page and
// on the field, the coats taken off by the player's own drags, the level won
// once the last coat goes, and its card the first time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "bot/JellyAim.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "scene/BestMoves.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "ui/GoalCounter.h"

namespace {

// The number the jelly counter of the page in view shows ("" without one).
std::string JellyShown(const ShippedGame& g, bool live) {
    for (GoalCounter* c : g.scene->FindObjectsOfType<GoalCounter>())
        if (c->goal == "jelly" && c->live == live && c->gameObject()->activeInHierarchy())
            if (engine::Text* t = c->label.get()) return t->text;
    return "";
}

TEST(JellyInTheGame, TheCoatsCountDownUnderThePlayersMovesAndTheLastWins) {
    ShippedGame::Options o;
    o.level = scene_test::FirstLevelWithGoal("jelly");
    ASSERT_GT(o.level, 0) << "no shipped level asks for the jelly";
    ShippedGame g(o);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
    int coats = 0;
    for (const SlotSettings& s : *LevelProfile::main->slots) coats += s.jelly;
    ASSERT_GT(coats, 0);
    EXPECT_EQ(JellyShown(g, false), std::to_string(coats));

    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
    ASSERT_TRUE(
        g.RunUntil([&] { return g.Settled("Field") && SessionAssistant::main->isPlaying; }, 10));
    EXPECT_EQ(Slot::JellyLeft(), coats);
    EXPECT_EQ(JellyShown(g, true), std::to_string(coats));

    // The move that takes most coats off, dragged as a player drags it.
    int last = coats;
    ASSERT_TRUE(scene_test::PlayBestMoves(
        g, [](std::vector<Move>& moves) { AimAtJelly(moves); },
        [&] {
            const int now = Slot::JellyLeft();
            EXPECT_LE(now, last) << "jelly never grows";
            last = now;
            if (g.Settled("Field")) {
                EXPECT_EQ(JellyShown(g, true), std::to_string(now));
            }
        }));
    EXPECT_TRUE(scene_test::Won(g)) << Slot::JellyLeft() << " coats left";
    EXPECT_EQ(SessionAssistant::main->result.jellyLeft, 0);
    EXPECT_LT(SessionAssistant::main->movesCount, LevelProfile::main->limit) << "won by moves";
}

}  // namespace

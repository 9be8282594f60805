// The short band over the board as a level starts in the shipped game: the
// level's number and its goals, gone after a moment; the first-move hand waits
// for it to pass.

#include <gtest/gtest.h>

#include <string>

#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "tips/FirstMoveGuide.h"
#include "ui/GoalText.h"
#include "ui/GoalsBanner.h"

namespace {

bool BannerShown() {
    return GoalsBanner::main && GoalsBanner::main->Showing();
}

TEST(GoalsBannerInTheGame, ALevelStartShowsItsGoalsForAMomentThenTheHand) {
    const struct {
        int level;
        const char* goal;  // a goal the band shows
        bool guided;       // the first move follows
    } cases[] = {{1, "score", true}, {8, "crates", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ShippedGame::Options o;
        o.tips = true;
        o.level = c.level;
        // The cards read, so that nothing else comes over the board.
        o.storedTexts = {{"Profile_tips", "crates;strong_crates;locked_crates;stones;drops"}};
        ShippedGame g(o);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
        ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
        ASSERT_TRUE(g.RunUntil(BannerShown, 5));
        const std::string band = "GoalsBanner/Band/";
        ASSERT_TRUE(GoalsBanner::main->title);
        EXPECT_EQ(GoalsBanner::main->title->text, "Level " + std::to_string(c.level));
        engine::GameObject* goal = g.Find(band + "Goals/Goal_" + std::string(c.goal));
        ASSERT_NE(goal, nullptr);
        EXPECT_TRUE(goal->activeSelf());
        const LevelProfile& level = *LevelProfile::main;
        const int asked =
            std::string(c.goal) == "score" ? level.firstStarScore : goaltext::CrateCount(level);
        EXPECT_EQ(goal->Find("Count")->GetComponent<engine::Text>()->text, std::to_string(asked));
        EXPECT_FALSE(FirstMoveGuide::main->Showing()) << "the hand waits for the band";
        // It passes by itself, taking no move.
        ASSERT_TRUE(g.RunUntil([] { return !BannerShown(); }, GoalsBanner::seconds + 0.5f));
        EXPECT_EQ(SessionAssistant::main->movesCount, level.limit);
        EXPECT_EQ(g.RunUntil([] { return FirstMoveGuide::main->Showing(); }, 3), c.guided);
    }
}

TEST(GoalsBannerInTheGame, AGameWithoutTheCardsHasNoBand) {
    ShippedGame g;  // as a self-playing game is built
    ASSERT_TRUE(g.EnterLevel(1));
    EXPECT_EQ(GoalsBanner::main, nullptr);
    EXPECT_EQ(g.Find("GoalsBanner"), nullptr);
}

}  // namespace

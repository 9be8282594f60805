// Stars and outcome as the whole game shows them: one table of scores and
// goals, checked against the play page's bar, the result page, the stored
// profile, the map's button and the level's popup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "map/LevelButton.h"
#include "map/ProfileAssistant.h"
#include "map/ScoreStarFromMemory.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "ui/ScoreBar.h"
#include "ui/ScoreBarStar.h"
#include "ui/ScoreStar.h"

namespace {

// Takes each row of a table through the whole game and checks that the places showing stars agree.
// The test writes the row's score and goal state straight into the running session instead of
// playing for them, then takes away the moves so that the level ends. From there it follows one
// star count from the score bar to the result page, the stored profile, the map's button and the
// popup. Thresholds come from the loaded level, so a row names a threshold and an offset, not a
// score.
enum class Goals { Met, Open };

struct Case {
    const char* what;
    int level;  // 1: the score alone; 8: crates; 17: drops
    // Which threshold the score is put at (0 first, 1 second, 2 third), plus an offset.
    int threshold;
    int offset;
    // Met fills the count of drops on a level that asks for them and changes nothing on level 1;
    // Open leaves the goals as the level starts them.
    Goals goals;
    bool won;
    int stars;
};

int Threshold(const LevelProfile& p, int which) {
    return which == 0 ? p.firstStarScore : which == 1 ? p.secondStarScore : p.thirdStarScore;
}

// Lit stars among the active ScoreStars of an element's subtree.
int LitStars(engine::GameObject* root) {
    int lit = 0;
    // Not 0, so a missing page cannot pass for a page without stars.
    if (!root) return -1;
    // The rfind from position 0 matches only names that begin with "Star"; other ScoreStars in the
    // subtree are not counted.
    for (ScoreStar* s : root->GetComponentsInChildren<ScoreStar>())
        if (s->gameObject()->activeInHierarchy() && s->filled &&
            s->gameObject()->name.rfind("Star", 0) == 0)
            ++lit;
    return lit;
}

int LitOnTheBar(engine::Scene& scene) {
    int lit = 0;
    for (ScoreBarStar* s : scene.FindObjectsOfType<ScoreBarStar>())
        if (s->gameObject()->activeInHierarchy() && s->image && s->image->enabled()) ++lit;
    return lit;
}

class StarsEverywhere : public testing::TestWithParam<Case> {};

TEST_P(StarsEverywhere, OneRuleOnEveryPageAndInTheStore) {
    const Case c = GetParam();
    ShippedGame::Options o;
    // Only the level reached is stored, with no scores, so a best score found later comes from
    // this game.
    o.storedInts = {{"Profile_current_level", 30}};
    ShippedGame g(o);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    Level::LoadLevel(c.level);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 3));
    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
    SessionAssistant* s = SessionAssistant::main;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Field") && s->isPlaying; }, 10));

    const LevelProfile& p = *LevelProfile::main;
    const int score = Threshold(p, c.threshold) + c.offset;
    if (p.HasGoal("drops") && c.goals == Goals::Met)
        s->sugarDropsCollected = p.targetSugarDropsCount;
    if (c.goals == Goals::Open) {
        // Guards the row itself: with its goals already met, the level could not show that a high
        // score alone does not win.
        ASSERT_FALSE(s->GoalsMet()) << "the level has no goal to leave open";
    }
    s->score = score;
    // Set together with the score and with no frame between, so the game does not see the level
    // out of moves with the old score.
    s->movesCount = 0;
    // The bar, once its shown value has caught up with the score.
    for (ScoreBar* bar : g.scene->FindObjectsOfType<ScoreBar>())
        bar->current = static_cast<float>(score);
    g.Frame();
    EXPECT_EQ(s->stars, c.stars) << "the score bar's count";
    EXPECT_EQ(LitOnTheBar(*g.scene), c.stars) << "stars lit on the score bar";

    const std::string page = !c.won ? "YouLose" : "YouWinBestScore";
    ASSERT_TRUE(g.RunUntil([&] { return g.Page() == page; }, 60)) << "ended on " << g.Page();
    // The stars come one by one, each a while after the one before.
    std::vector<int> litAt;
    // Adds at most one entry a frame, so stars lit together show up as neighbouring frames: three
    // at once on frame 20 give 20, 21, 22 and fail the gap check below. The cast keeps the
    // comparison signed; against an unsigned size, the -1 of a missing element would count as
    // huge.
    for (int frame = 0; frame < 180; ++frame, g.Frame())
        if (LitStars(g.Find(page + "/Window/Stars")) > static_cast<int>(litAt.size()))
            litAt.push_back(frame);
    ASSERT_EQ(static_cast<int>(litAt.size()), c.stars);
    for (std::size_t i = 1; i < litAt.size(); ++i)
        EXPECT_GE(litAt[i] - litAt[i - 1], 12) << "star " << i + 1 << " came with the one before";
    if (!litAt.empty()) {
        // Frame 0 is the moment the page was reached.
        EXPECT_GE(litAt[0], 12) << "the first star came with the page";
    }
    EXPECT_EQ(s->result.won, c.won);
    EXPECT_EQ(s->result.stars, c.stars);
    EXPECT_EQ(LitStars(g.Find(page + "/Window/Stars")), c.stars) << "stars on the result page";

    // The store keeps a won game's score; its stars are the page's.
    ProfileAssistant* owner = ProfileAssistant::main;
    const int best = owner->local_profile.GetScore(c.level);
    // Compared with the session's final score, not the one put in above. A lost game must leave 0,
    // however high its score was.
    EXPECT_EQ(best, c.won ? s->score : 0);
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(c.level), c.stars) << "stars from the store";

    ASSERT_TRUE(g.TapElement(page + "/Window/HomeButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 20));
    g.Frame();
    LevelButton* button = nullptr;
    for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>())
        if (b->level == c.level) button = b;
    ASSERT_NE(button, nullptr);
    int onTheMap = 0;
    // The map is read by sprite name, as its stars are renderers and not ScoreStars. Empty places
    // in the row are skipped, and a hidden row counts as no stars.
    for (auto& r : button->stars->row)
        if (r && r->sprite.name() == "star_full" &&
            button->stars->gameObject()->activeInHierarchy())
            ++onTheMap;
    EXPECT_EQ(onTheMap, c.stars) << "stars on the map's button";

    Level::LoadLevel(c.level);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 3));
    g.Seconds(1);
    EXPECT_EQ(LitStars(g.Find("LevelSelectedPopup/Window/Stars")), c.stars) << "stars on the popup";
}

// Reaching a threshold exactly earns its star and one point less does not; below the first star
// the level is lost. The Open rows have scores worth three and two stars yet expect none. The last
// argument makes each row's text the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, StarsEverywhere,
    testing::Values(Case{"ShortOfTheFirstStar", 1, 0, -10, Goals::Met, false, 0},
                    Case{"OnTheFirstStar", 1, 0, 0, Goals::Met, true, 1},
                    Case{"OnTheSecondStar", 1, 1, 0, Goals::Met, true, 2},
                    Case{"JustBelowTheThird", 1, 2, -1, Goals::Met, true, 2},
                    Case{"OnTheThirdStar", 1, 2, 0, Goals::Met, true, 3},
                    Case{"CratesLeftWithTheThirdStarScore", 8, 2, 0, Goals::Open, false, 0},
                    Case{"DropsLeftWithTheSecondStarScore", 17, 1, 0, Goals::Open, false, 0},
                    Case{"DropsBroughtOnTheSecondStar", 17, 1, 0, Goals::Met, true, 2}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.what); });

}  // namespace

// A level with crates and drops on the scene the game builds: its start page
// names the goals with their icons, the field page counts the crates down as
// they break, and the lose page says what was left.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ShippedScene.h"
#include "app/GameApp.h"
#include "board/Block.h"
#include "board/Level.h"
#include "board/LevelFile.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "session/SessionAssistant.h"
#include "ui/UIAssistant.h"

namespace {

// Three crates, three drops wanted.
const char* kLevel = R"({
    "width": 6, "height": 6, "colorCount": 4,
    "firstStarScore": 300, "secondStarScore": 600, "thirdStarScore": 900,
    "limit": 20,
    "goals": ["crates", "drops"],
    "targetSugarDropsCount": 3,
    "board": ["^^^^^^", "oooooo", "o#oo#o", "oooooo", "ooo#oo", "oooooo"]
})";

// Level 1 in the registry is swapped for kLevel, so a test that loads level 1 gets this small
// board inside the game's own pages.
class GoalsInGame : public platform_test::ShippedScene {
  protected:
    void SetUp() override {
        Open(180, 320, 5);
        // The rules take their chip names from the open scene's SessionAssistant, so Open has to
        // run first.
        LevelFileRules rules;
        for (const ChipInfo& info : SessionAssistant::main->chipInfos)
            rules.chipKinds.insert(info.name);
        std::vector<LoadProblem> problems;
        auto profile = ParseLevel(kLevel, "goals.json", rules, problems);
        // The message is built only when the assertion fails, so problems[0] relies on a null
        // profile coming with at least one problem.
        ASSERT_TRUE(profile) << problems[0].ToString();
        profile->level = 1;
        Level::all[1] = profile;
    }
    engine::GameObject* Find(const std::string& path) const {
        return UIAssistant::main->gameObject()->Find(path);
    }
    // A missing object or label gives back a marker holding its path, so a comparison fails with
    // the path in its message instead of dereferencing null.
    std::string Text(const std::string& path) const {
        engine::GameObject* o = Find(path);
        if (!o) return "<no " + path + ">";
        auto* t = o->GetComponent<engine::Text>();
        return t ? t->text : "<no text on " + path + ">";
    }
};

TEST_F(GoalsInGame, TheGoalsShowOnTheStartPageTheFieldAndTheLosePage) {
    Level::LoadLevel(1);
    ASSERT_TRUE(StepUntil([&] { return Settled("LevelSelectedPopup"); }, 5));
    const std::string popup = "LevelSelectedPopup/Window/Goals/";
    for (const char* goal : {"score", "crates", "drops"})
        EXPECT_TRUE(Find(popup + "Goal_" + goal)->activeInHierarchy()) << goal;
    // The 300 is firstStarScore: the start page shows a score goal although "goals" lists only
    // crates and drops. The crates are the board's # cells, two in the third row and one in the
    // fifth.
    EXPECT_EQ(Text(popup + "Goal_score/Count"), "300");
    EXPECT_EQ(Text(popup + "Goal_crates/Count"), "3");
    EXPECT_EQ(Text(popup + "Goal_drops/Count"), "3");
    std::string sentence = Text("LevelSelectedPopup/Window/Goal");
    std::replace(sentence.begin(), sentence.end(), '\n', ' ');  // wrapped to the box
    EXPECT_EQ(sentence,
              "Break all 3 crates, bring 3 drops down and reach 300 points. You have 20 moves.");

    Find("LevelSelectedPopup/Window/StartButton")->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(
        StepUntil([&] { return Settled("Field") && SessionAssistant::main->isPlaying; }, 10));
    const std::string bar = "Field/Portrait/Layout/TopBar/Goals/";
    // Unlike the start page, the top bar leaves the score goal hidden.
    EXPECT_FALSE(Find(bar + "Goal_score")->activeSelf());
    EXPECT_EQ(Text(bar + "Goal_crates/Count"), "3");
    EXPECT_EQ(Text(bar + "Goal_drops/Count"), "3");

    // A crate breaks: the counter falls and pops.
    Block* crate = nullptr;
    // Keeps the last slot's block, not the first. The cast gives null for another kind of block,
    // which the assertion below catches.
    for (Slot* s : Slot::AllLive())
        if (s->block) crate = dynamic_cast<Block*>(s->block.get());
    ASSERT_TRUE(crate);
    crate->BlockCrush(true);
    // Just one frame passes before the checks, so the counter must follow the break at once and
    // the pop must still be playing.
    shell->Frame(scene, 1.0f / 60);

    EXPECT_EQ(Text(bar + "Goal_crates/Count"), "2");
    EXPECT_TRUE(
        Find(bar + "Goal_crates")->GetComponent<engine::AnimationPlayer>()->IsPlaying("Pop"));
    EXPECT_FALSE(Find(bar + "Goal_crates/Tick")->activeSelf());

    // The moves run out with the goals unmet.
    SessionAssistant::main->movesCount = 0;
    ASSERT_TRUE(StepUntil([&] { return Settled("YouLose"); }, 20));
    // The score depends on what the play has earned so far, so the shortfall is worked out here: a
    // score of 40 gives "260 points short", and at 300 or more that part of the sentence is
    // absent.
    const int short_ = LevelProfile::main->firstStarScore - SessionAssistant::main->score;
    EXPECT_EQ(Text("YouLose/Window/GoalsLeft"),
              short_ > 0 ? "2 crates and 3 drops left, " + std::to_string(short_) + " points short"
                         : "2 crates and 3 drops left");
}

TEST_F(GoalsInGame, AGoalMetIsTickedOffInTheTopBarWhileTheOthersCount) {
    Level::LoadLevel(1);
    ASSERT_TRUE(StepUntil([&] { return Settled("LevelSelectedPopup"); }, 5));
    Find("LevelSelectedPopup/Window/StartButton")->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(
        StepUntil([&] { return Settled("Field") && SessionAssistant::main->isPlaying; }, 10));
    const std::string bar = "Field/Portrait/Layout/TopBar/Goals/";
    // A crate gets up to three hits with a frame after each one. The block is looked up again
    // before every hit, since the previous one may have removed it.
    for (Slot* s : Slot::AllLive())
        for (int hit = 0; hit < 3 && s->block; ++hit) {
            dynamic_cast<Block*>(s->block.get())->BlockCrush(true);
            shell->Frame(scene, 1.0f / 60);
        }
    ASSERT_TRUE(StepUntil([&] { return SessionAssistant::CratesLeft() == 0; }, 2));
    // Once the session counts no crates, one more frame lets the bar show it.
    shell->Frame(scene, 1.0f / 60);
    EXPECT_TRUE(Find(bar + "Goal_crates/Tick")->activeSelf());
    // The tick takes the place of the number, while the unmet drops goal keeps its number and has
    // no tick.
    EXPECT_FALSE(Find(bar + "Goal_crates/Count")->activeSelf());
    EXPECT_TRUE(Find(bar + "Goal_drops/Count")->activeSelf());
    EXPECT_FALSE(Find(bar + "Goal_drops/Tick")->activeSelf());
}

}  // namespace

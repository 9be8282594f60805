// The crate counter's icon on the shipped levels: crates take one, two or three
// hits and look different on the board, and the counter draws the strongest.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/SlotSettings.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "scene/ShippedGame.h"
#include "ui/GoalCounter.h"

namespace {

// The shipped crate level whose strongest crate has this many extra hits; 0 if none.
int LevelWithStrongest(int blockLevel) {
    ShippedGame probe;
    for (const auto& [n, level] : Level::all) {
        if (!level->HasGoal("crates")) continue;
        int strongest = -1;
        for (const SlotSettings& s : *level->slots)
            if (!s.block_type.empty()) strongest = std::max(strongest, s.block_level);
        if (strongest == blockLevel) return n;
    }
    return 0;
}

std::string CrateIconShown(const ShippedGame& g, bool live) {
    for (GoalCounter* c : g.scene->FindObjectsOfType<GoalCounter>())
        if (c->goal == "crates" && c->live == live && c->gameObject()->activeInHierarchy())
            if (engine::GameObject* icon = c->gameObject()->Find("Icon"))
                return icon->GetComponent<engine::Image>()->sprite.name();
    return "";
}

class CrateIcon : public ::testing::TestWithParam<int> {};

TEST_P(CrateIcon, IsTheStrongestCrateOnTheBoardOnTheStartPageAndTheField) {
    ShippedGame::Options o;
    o.level = LevelWithStrongest(GetParam());
    if (o.level == 0) GTEST_SKIP() << "no shipped level has such a strongest crate";
    ShippedGame g(o);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
    const std::string want = "block_" + std::to_string(GetParam());
    EXPECT_EQ(CrateIconShown(g, false), want);
    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Field"); }, 10));
    EXPECT_EQ(CrateIconShown(g, true), want);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CrateIcon, ::testing::Values(0, 1, 2));

}  // namespace

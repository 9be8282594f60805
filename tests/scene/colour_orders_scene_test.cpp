// The colour orders level as the game ships it: a counter per colour with
// that colour's chip, on the start page and on the field, counted down by the
// player's own drags, and the level won once every order is filled.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/BestMoves.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "ui/GoalCounter.h"

namespace {

// What the page in view shows for each order: its icon and its number.
std::vector<std::string> Shown(const ShippedGame& g, bool live) {
    const LevelProfile& level = *LevelProfile::main;
    std::vector<std::string> out(level.orders.size());
    for (GoalCounter* c : g.scene->FindObjectsOfType<GoalCounter>())
        if (c->goal == "collect" && c->live == live && c->gameObject()->activeInHierarchy()) {
            engine::GameObject* icon = c->gameObject()->Find("Icon");
            auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
            engine::Text* t = c->label.get();
            if (c->order >= 0 && c->order < static_cast<int>(out.size()) && image && t)
                out[static_cast<std::size_t>(c->order)] = image->sprite.name() + " " + t->text;
        }
    return out;
}

std::vector<std::string> Expected(bool live) {
    const LevelProfile& level = *LevelProfile::main;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < level.orders.size(); ++i) {
        std::string colour = Chip::ColorName(level.orders[i].color);
        colour[0] = static_cast<char>(colour[0] - 'A' + 'a');
        const int n = live ? SessionAssistant::main->OrderLeft(i) : level.orders[i].count;
        out.push_back("chip_" + colour + " " + std::to_string(n));
    }
    return out;
}

TEST(ColourOrdersInTheGame, EachColourCountsDownUnderThePlayersMovesAndTheLastWins) {
    ShippedGame::Options o;
    o.level = scene_test::FirstLevelWithGoal("collect");
    ASSERT_GT(o.level, 0) << "no shipped level has colour orders";
    ShippedGame g(o);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
    ASSERT_GE(LevelProfile::main->orders.size(), 2u);
    EXPECT_EQ(Shown(g, false), Expected(false));

    ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
    ASSERT_TRUE(
        g.RunUntil([&] { return g.Settled("Field") && SessionAssistant::main->isPlaying; }, 10));
    // Every colour ordered is in play, whatever colours this game drew.
    const auto& mask = SessionAssistant::main->colorMask;
    for (const ColourOrder& order : LevelProfile::main->orders)
        EXPECT_NE(
            std::find(mask.begin(), mask.begin() + LevelProfile::main->colorCount, order.color),
            mask.begin() + LevelProfile::main->colorCount)
            << Chip::ColorName(order.color);
    EXPECT_EQ(Shown(g, true), Expected(true));

    int left = SessionAssistant::main->OrdersLeft();
    ASSERT_TRUE(scene_test::PlayBestMoves(g, nullptr, [&] {
        const int now = SessionAssistant::main->OrdersLeft();
        EXPECT_LE(now, left);
        left = now;
        if (g.Settled("Field")) {
            EXPECT_EQ(Shown(g, true), Expected(true));
        }
    }));
    EXPECT_TRUE(scene_test::Won(g))
        << SessionAssistant::main->OrdersLeft() << " chips left to collect";
    EXPECT_EQ(SessionAssistant::main->result.ordersLeft, 0);
}

}  // namespace

// The map as a player meets it in the shipped game: the back key, the quit
// question, the selected level's popup.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/input/Application.h"
#include "engine/ui/Text.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "scene/ShippedGame.h"

namespace {

// The rows of the drawn frame from the top down to `share` of its height.
std::vector<Uint8> TopRows(SDL_Surface* s, float share) {
    const int rows = static_cast<int>(static_cast<float>(s->h) * share);
    const auto* p = static_cast<const Uint8*>(s->pixels);
    return std::vector<Uint8>(p, p + rows * s->pitch);
}

bool Active(ShippedGame& g, const std::string& path) {
    engine::GameObject* o = g.Find(path);
    return o && o->activeInHierarchy();
}

bool TapLevel(ShippedGame& g, int level) {
    for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>())
        if (b->level == level) {
            engine::Vector3 at =
                LevelMap::main->mapCamera->WorldToScreenPoint(b->transform().position());
            g.Tap({at.x, at.y});
            return true;
        }
    return false;
}

TEST(MapInTheGame, StayingAfterTheBackKeyLeavesTheMapAsItWas) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frames(2);
    ASSERT_TRUE(Active(g, "LevelList/TopBar/ExitButton"));
    const std::vector<Uint8> before = TopRows(g.Draw(), 0.15f);

    g.Key(engine::KeyCode::Escape);
    ASSERT_TRUE(Active(g, "ExitConfirm"));
    ASSERT_FALSE(TopRows(g.Draw(), 0.15f) == before) << "the question covers the bar";
    ASSERT_TRUE(g.TapElement("ExitConfirm/Window/StayButton"));
    g.Frames(2);
    EXPECT_FALSE(Active(g, "ExitConfirm"));
    EXPECT_TRUE(Active(g, "LevelList/TopBar/ExitButton"));
    EXPECT_EQ(g.Page(), "LevelList");
    EXPECT_TRUE(TopRows(g.Draw(), 0.15f) == before) << "the map's bar is not as it was";
}

TEST(MapInTheGame, TheBackKeyClosesThePopupThenAsksToQuitThenStays) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frame();
    ASSERT_TRUE(TapLevel(g, 1));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 3));

    g.Key(engine::KeyCode::Escape);
    EXPECT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 3));
    EXPECT_FALSE(Active(g, "ExitConfirm")) << "one press did two things";

    g.Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Active(g, "ExitConfirm"));
    EXPECT_FALSE(engine::Application::quitRequested());

    g.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Active(g, "ExitConfirm"));
    EXPECT_TRUE(Active(g, "LevelList/TopBar/ExitButton"));
    EXPECT_FALSE(engine::Application::quitRequested());

    // The exit button asks the same question, and "Quit" does quit.
    ASSERT_TRUE(g.TapElement("LevelList/TopBar/ExitButton"));
    ASSERT_TRUE(Active(g, "ExitConfirm"));
    ASSERT_TRUE(g.TapElement("ExitConfirm/Window/QuitButton"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST(MapInTheGame, ThePopupStatesTheGoalInPlainWords) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frame();
    ASSERT_TRUE(TapLevel(g, 1));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 3));
    ASSERT_TRUE(LevelProfile::main);
    std::string text = g.Find("LevelSelectedPopup/Window/Goal")->GetComponent<engine::Text>()->text;
    std::replace(text.begin(), text.end(), '\n', ' ');  // wrapped to the popup's width
    EXPECT_EQ(text, "You need to reach " + std::to_string(LevelProfile::main->firstStarScore) +
                        " points to take one star. You have only " +
                        std::to_string(LevelProfile::main->limit) + " moves to accomplish this.");
}

}  // namespace

// The developers' panel in the game as it ships: every command the managers
// register reaches it, whichever wakes first, and a player never sees it.

#include <gtest/gtest.h>

#include <string>

#include "debug/DebugPanel.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "scene/ShippedGame.h"

namespace {

TEST(DebugPanelInTheGame, ListsEveryCommandOfTheSessionAndTheProfile) {
    ShippedGame g;
    g.Frames(2);
    ASSERT_NE(DebugPanel::main, nullptr);
    for (const char* command :
         {"Complete the level", "Fail the level", "Add a bomb", "Clear Data", "Unlock all levels"})
        EXPECT_TRUE(DebugPanel::buttons.contains(command)) << command;
    EXPECT_EQ(DebugPanel::buttons.size(), 5u);
}

TEST(DebugPanelInTheGame, ATesterUnlocksThePanelAndUnlocksAllLevelsWithATap) {
    ShippedGame g;
    g.Frames(2);
    engine::GameObject* panel = DebugPanel::main->gameObject();
    ASSERT_TRUE(g.TapElement(panel->Find("UnlockPanel/Unlock")));
    ASSERT_TRUE(g.TapElement(panel->Find("Body/ControlPanel/Show all")));
    g.Frame();  // the panel lays its lines and buttons out again
    ASSERT_TRUE(DebugPanel::buttons.contains("Unlock all levels"));
    ASSERT_TRUE(g.TapElement(DebugPanel::buttons.at("Unlock all levels")->gameObject()));
    g.Frames(2);
    EXPECT_EQ(engine::Prefs::Shared().GetInt("Profile_current_level", 0), 9999);
}

TEST(DebugPanelInTheGame, APlayerWithoutTheDebugFlagHasNoPanelAndNoCheats) {
    ShippedGame::Options o;
    o.debug = false;
    ShippedGame g(o);
    g.Frames(2);
    EXPECT_EQ(DebugPanel::main, nullptr);
    EXPECT_TRUE(DebugPanel::buttons.empty());
    EXPECT_TRUE(g.scene->FindObjectsOfType<DebugPanel>().empty());
    for (engine::GameObject* root : g.scene->roots()) EXPECT_NE(root->name, "DebugPanel");
}

}  // namespace

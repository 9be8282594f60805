/*
 * Tests the component that holds the player's profile: it loads the profile when its scene starts,
 * saves it at page switches and one frame after a request, and offers two debug commands. The
 * tests compare the profile in memory with the raw keys in the shared Prefs store. That store, the
 * page-switch event and the two map callbacks are global, so the fixture resets them before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "debug/DebugPanel.h"
#include "debug/DebugPanelContent.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "map/ProfileAssistant.h"
#include "map/UserProfileUtils.h"
#include "ui/UIAssistant.h"

using engine::Prefs;

namespace {

class ProfileAssistantTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Log::SetEcho(false);
        // Closed first, so that DeleteAll cannot empty a store file that is still open.
        Prefs::Shared().Close();
        Prefs::Shared().DeleteAll();
        UIAssistant::onShowPage.Reset();
        // These callbacks count the calls, so the effect of a command on the map can be checked
        // without building one. They capture the fixture and are therefore taken out again in
        // TearDown.
        ProfileAssistant::updateMapParameters = [this] { ++mapUpdates; };
        ProfileAssistant::refreshMap = [this] { ++mapRefreshes; };
        scene = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        // The scene goes first, so the component is destroyed while the callbacks and the store
        // are still in place.
        scene.reset();
        ProfileAssistant::updateMapParameters = nullptr;
        ProfileAssistant::refreshMap = nullptr;
        UIAssistant::onShowPage.Reset();
        Prefs::Shared().DeleteAll();
        engine::Log::SetEcho(true);
    }
    // The profile is read during the update in here, so a test that needs stored values must write
    // them before calling this.
    ProfileAssistant* Make() {
        auto* p = scene->CreateObject("ProfileAssistant")->AddComponent<ProfileAssistant>();
        scene->Update(1.0f / 60);  // the scene starts
        return p;
    }
    std::unique_ptr<engine::Scene> scene;
    int mapUpdates = 0;
    int mapRefreshes = 0;
};

TEST_F(ProfileAssistantTest, LoadsTheStoredProfileWhenTheSceneStarts) {
    Prefs::Shared().SetInt("Profile_current_level", 4);
    // Pairs of level and score, separated by semicolons: level 2 has 250.
    Prefs::Shared().SetString("Profile_score", "1:100;2:250;3:90");
    ProfileAssistant* p = Make();
    EXPECT_EQ(ProfileAssistant::main, p);
    EXPECT_EQ(p->local_profile.current_level, 4);
    EXPECT_EQ(p->local_profile.GetScore(2), 250);
    scene.reset();
    EXPECT_EQ(ProfileAssistant::main, nullptr);
}

TEST_F(ProfileAssistantTest, EveryPageSwitchSavesTheProgress) {
    ProfileAssistant* p = Make();
    p->local_profile.current_level = 3;
    p->local_profile.SetScore(2, 700);
    UIAssistant::onShowPage("LevelList");
    EXPECT_EQ(Prefs::Shared().GetInt("Profile_current_level"), 3);
    EXPECT_EQ(Prefs::Shared().GetString("Profile_score"), "2:700");
    // Saving also stamps the time into the profile in memory, so both copies carry the same one.
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().lastSave, p->local_profile.lastSave);

    p->local_profile.SetScore(1, 300);
    UIAssistant::onShowPage("Field");
    // The entries stay in the order in which the levels first got a score; they are not sorted by
    // level.
    EXPECT_EQ(Prefs::Shared().GetString("Profile_score"), "2:700;1:300");

    // A page switch after the assistant is gone saves nothing and breaks nothing.
    scene.reset();
    // The store is emptied so that a save by a handler left behind would show up as a key.
    Prefs::Shared().DeleteAll();
    UIAssistant::onShowPage("Loading");
    EXPECT_FALSE(Prefs::Shared().HasKey("Profile_score"));
}

TEST_F(ProfileAssistantTest, SaveUserInventoryWritesOneFrameLater) {
    ProfileAssistant* p = Make();
    p->local_profile.current_level = 8;
    p->SaveUserInventory();
    // The store began empty and loading writes nothing, so the key would exist only if the save
    // had happened at once.
    EXPECT_FALSE(Prefs::Shared().HasKey("Profile_current_level"));
    scene->Update(1.0f / 60);
    EXPECT_EQ(Prefs::Shared().GetInt("Profile_current_level"), 8);
}

TEST_F(ProfileAssistantTest, DebugCommandsAreRegisteredWithThePanel) {
    BuildDebugPanel(*scene)->Unlock();  // a locked panel takes no presses
    ProfileAssistant* p = Make();
    ASSERT_TRUE(DebugPanel::buttons.count("Clear Data"));
    ASSERT_TRUE(DebugPanel::buttons.count("Unlock all levels"));

    // Unlock drops what was not saved, stores 9999 and refreshes the map.
    p->local_profile.SetScore(1, 500);
    // This switch saves the 500 of level 1. The 900 given to level 2 afterwards exists in memory
    // alone, and the command reads the stored profile again before it raises the level, so that
    // score comes back as 0.
    UIAssistant::onShowPage("Field");
    p->local_profile.SetScore(2, 900);
    DebugPanel::buttons.at("Unlock all levels")->Click();
    EXPECT_EQ(p->local_profile.current_level, 9999);
    EXPECT_EQ(p->local_profile.GetScore(1), 500);
    EXPECT_EQ(p->local_profile.GetScore(2), 0);
    EXPECT_EQ(Prefs::Shared().GetInt("Profile_current_level"), 9999);
    EXPECT_EQ(mapRefreshes, 1);

    DebugPanel::buttons.at("Clear Data")->Click();
    EXPECT_EQ(p->local_profile.current_level, 1);
    EXPECT_TRUE(p->local_profile.score.empty());
    EXPECT_EQ(Prefs::Shared().GetInt("Profile_current_level"), 1);
    // The default value tells an absent key from an empty text: clearing stores a profile without
    // scores, it does not just delete the key.
    EXPECT_EQ(Prefs::Shared().GetString("Profile_score", "<missing>"), "");
    // Clearing goes through updateMapParameters, whereas unlocking went through refreshMap.
    EXPECT_EQ(mapUpdates, 1);
}

TEST_F(ProfileAssistantTest, CommandsWorkWithoutPanelOrMap) {
    // With both callbacks empty the commands must check before calling, since calling an empty
    // std::function throws. The change must still reach the store.
    ProfileAssistant::updateMapParameters = nullptr;
    ProfileAssistant::refreshMap = nullptr;
    ProfileAssistant* p = Make();
    EXPECT_TRUE(DebugPanel::buttons.empty());
    p->UnlockAllLevels();
    EXPECT_EQ(Prefs::Shared().GetInt("Profile_current_level"), 9999);
    p->ClearData();
    EXPECT_EQ(Prefs::Shared().GetInt("Profile_current_level"), 1);
}

}  // namespace

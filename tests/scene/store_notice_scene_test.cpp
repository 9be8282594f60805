// What the player is told while progress is not being saved: a line on the
// map and on the pause page, gone once saving works again.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "scene/ShippedGame.h"

namespace {

// The notice on a page, when it shows.
std::string NoticeOn(ShippedGame& g, const std::string& panel) {
    engine::GameObject* line = g.Find(panel + "/StoreNotice/Line");
    if (!line || !line->activeInHierarchy()) return "";
    auto rect = ShippedGame::ElementRect(line);
    if (!rect || rect->y < 0 || rect->y + rect->height > engine::Screen::height()) return "";
    engine::GameObject* text = line->Find("Text/Text");
    return text ? text->GetComponent<engine::Text>()->text : "";
}

TEST(StoreNoticeInTheGame, ALockedStoreIsSaidOnTheMapAndThePauseUntilItFrees) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 10));
    EXPECT_EQ(NoticeOn(g, "LevelList"), "");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((g.fresh->dir() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    ASSERT_TRUE(g.EnterLevel(1));  // pages switch, and every switch saves
    ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 5));
    EXPECT_NE(NoticeOn(g, "Pause").find("saved"), std::string::npos);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(g.TapElement("Pause/Window/ResumeButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Field"); }, 5));
    EXPECT_TRUE(engine::Prefs::Shared().notice().empty());
    ASSERT_TRUE(g.TapElement("Field/Portrait/Layout/TopBar/PauseButton"));
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Pause"); }, 5));
    EXPECT_EQ(NoticeOn(g, "Pause"), "");
}

TEST(StoreNoticeInTheGame, ASecondCopyOfTheGameSaysOnTheMapThatItWillNotSave) {
    ShippedGame g;
    // Another copy got to the folder first.
    const std::string file = (g.fresh->dir() / "prefs.sqlite").string();
    engine::Prefs::Shared().Close();
    engine::Prefs first;
    ASSERT_TRUE(first.Open(file));
    ASSERT_TRUE(engine::Prefs::Shared().Open(file));
    g.Frames(2);
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 10));
    EXPECT_NE(NoticeOn(g, "LevelList").find("Another copy of the game"), std::string::npos);
}

}  // namespace

// The developers' panel in the game as it ships: every command the managers
// register reaches it, whichever wakes first, and a player never sees it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debug/DebugPanel.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

// The element's rectangle on screen, in pixels.
engine::Rect OnScreen(const engine::GameObject* o) {
    return ShippedGame::ElementRect(o).value_or(engine::Rect{});
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float e = 0.5f;  // a shared edge is no overlap
    return a.x + e < b.xMax() && b.x + e < a.xMax() && a.y + e < b.yMax() && b.y + e < a.yMax();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.xMax() <= outer.xMax() + e && inner.y >= outer.y - e &&
           inner.yMax() <= outer.yMax() + e;
}

std::vector<engine::GameObject*> ActiveChildren(engine::GameObject* parent) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* c : parent->children())
        if (c->activeInHierarchy()) out.push_back(c);
    return out;
}

// Over a level, with every category shown, in portrait and after a turn to
// landscape: the buttons of the control row and the category tabs each sit
// whole on the panel's opaque band, none covers another, and the lines and
// commands start below the band, so no text of the game or of the panel
// shows through or across a label.
TEST(DebugPanelInTheGame, ItsButtonsAndTabsSitApartOnAnOpaqueBandAboveTheLines) {
    ShippedGame::Options o;
    o.width = 720;
    o.height = 1280;
    ShippedGame g(o);
    ASSERT_TRUE(g.EnterLevel(1));
    engine::Log::Warning("a warning line");
    engine::Log::Error("an error line");
    engine::GameObject* panel = DebugPanel::main->gameObject();
    ASSERT_TRUE(g.TapElement(panel->Find("UnlockPanel/Unlock")));
    ASSERT_TRUE(g.TapElement(panel->Find("Body/ControlPanel/Show all")));
    g.Frames(2);

    for (engine::Vector2 size : {engine::Vector2{720, 1280}, engine::Vector2{1280, 720}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        engine::Screen::SetSize(int(size.x), int(size.y));
        g.Frames(2);
        engine::GameObject* control = panel->Find("Body/ControlPanel");
        engine::GameObject* tabs = panel->Find("Body/Categories");
        const engine::Rect body = OnScreen(panel->Find("Body"));
        const engine::Rect controlBand = OnScreen(control), tabBand = OnScreen(tabs);
        for (engine::GameObject* band : {control, tabs}) {
            const auto* backdrop = band->GetComponent<engine::Image>();
            EXPECT_TRUE(backdrop && backdrop->color.a == 1.0f) << band->name << " is see-through";
        }

        std::vector<engine::GameObject*> labelled = ActiveChildren(control);
        ASSERT_EQ(labelled.size(), 6u);
        for (engine::GameObject* b : labelled)
            EXPECT_TRUE(Inside(OnScreen(b), controlBand) && Inside(OnScreen(b), body)) << b->name;
        const std::vector<engine::GameObject*> tabList = ActiveChildren(tabs);
        ASSERT_EQ(tabList.size(), 6u) << "Delegates, Log, System, Session, Warning, Error";
        for (engine::GameObject* t : tabList)
            EXPECT_TRUE(Inside(OnScreen(t), tabBand) && Inside(OnScreen(t), body))
                << t->GetComponentInChildren<engine::Text>()->text;
        labelled.insert(labelled.end(), tabList.begin(), tabList.end());
        for (std::size_t i = 0; i < labelled.size(); ++i)
            for (std::size_t j = i + 1; j < labelled.size(); ++j)
                EXPECT_FALSE(Overlap(OnScreen(labelled[i]), OnScreen(labelled[j])))
                    << labelled[i]->name << " and " << labelled[j]->name;

        const std::vector<engine::GameObject*> lines = ActiveChildren(panel->Find("Body/Log"));
        ASSERT_FALSE(lines.empty());
        for (engine::GameObject* line : lines)
            EXPECT_LE(OnScreen(line).yMax(), tabBand.y + 0.5f)
                << line->GetComponentInChildren<engine::Text>()->text;
    }
}

}  // namespace

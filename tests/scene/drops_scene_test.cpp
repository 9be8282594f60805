// A drops level in the shipped game: it starts with a drop in view, and the
// cells where drops leave the board are marked under the board's edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"

namespace {

int DropsOnTheBoard() {
    int n = 0;
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip(); c && c->chipType == "Sugar") ++n;
    return n;
}

// Exit cells marked, and cells marked that are no exits.
struct Marks {
    int exits = 0;
    int marked = 0;
    int wrong = 0;
};

Marks ExitMarks() {
    Marks m;
    for (Slot* s : Slot::AllLive()) {
        const bool marked = s->gameObject()->Find("ExitMark") != nullptr;
        m.exits += s->sugarDropSlot;
        m.marked += marked && s->sugarDropSlot;
        m.wrong += marked && !s->sugarDropSlot;
    }
    return m;
}

TEST(DropsInTheGame, EveryDropsLevelStartsWithADropAndItsExitsMarked) {
    int checked = 0;
    std::vector<int> levels;
    {
        ShippedGame probe;  // the shipped levels, as the game reads them
        // Every drops level, and the first level, which has none.
        for (const auto& [n, level] : Level::all)
            if (n == 1 || level->HasGoal("drops")) levels.push_back(n);
    }
    for (int n : levels) {
        ShippedGame::Options o;
        o.level = n;
        ShippedGame g(o);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
        ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
        ASSERT_TRUE(g.RunUntil(
            [&] { return SessionAssistant::main->isPlaying && SessionAssistant::main->CanIWait(); },
            10))
            << "level " << n;
        const LevelProfile& level = *LevelProfile::main;
        const Marks marks = ExitMarks();
        if (!level.HasGoal("drops")) {
            EXPECT_EQ(marks.marked + marks.wrong, 0)
                << "level " << n << " has no drops to bring out";
            continue;
        }
        ++checked;
        EXPECT_GE(DropsOnTheBoard(), 1) << "level " << n << " starts without a drop";
        EXPECT_GT(marks.exits, 0) << "level " << n;
        EXPECT_EQ(marks.marked, marks.exits) << "level " << n;
        EXPECT_EQ(marks.wrong, 0) << "level " << n;
    }
    EXPECT_GT(checked, 0) << "no shipped level has drops";
}

}  // namespace

/*
 * Follows a level from its selection to a running session and out again, and checks the debug
 * commands on the way. Level::LoadLevel sets LevelProfile::main and opens the start page,
 * StartLevel then grows the board over several frames and starts the session, and PlayNextLevel or
 * RestartLevel leaves it. These steps share static state: the level list, the current level and
 * the board's folder. A panel whose clip is running blocks selecting and leaving a level. The
 * commands act only while a session is live, so their tests start one unless they check just that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/FieldAssistant.h"
#include "board/Level.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/session/SessionWorld.h"
#include "ui/CPanel.h"

namespace {

using Pages = std::vector<std::string>;

// Registers `count` levels drawn in the level files' characters; 'g' is an
// empty generator cell.
void RegisterLevels(int count, const std::vector<std::string>& rows) {
    LegendCell emptyGenerator;
    // The cell has a generator but no chip of its own, so a chip seen in it later must have been
    // made by the running session.
    emptyGenerator.record.generator = true;
    Level::all.clear();
    for (int n = 1; n <= count; ++n) {
        // Each number gets a profile of its own, so comparing pointers tells which level is
        // selected.
        auto p = TestWorld::LevelFromPicture(rows, 6, {{'g', emptyGenerator}});
        p->level = n;
        Level::all[n] = p;
    }
}

// Three rows of four cells, 12 slots in all. The 'g' is at (2, 2), as rows count from the bottom.
const std::vector<std::string> kLevel{"^^g^",  //
                                      "oooo",  //
                                      "oooo"};

// A panel whose clip runs: page switches and level selection hold back meanwhile.
CPanel* AnimatingPanel(SessionWorld& s) {
    // The scene holds the object; the pointer is returned so that a test can stop the clip and let
    // the calls through again.
    CPanel* p = s.w.scene.CreateObject("Busy")->AddComponent<CPanel>();
    p->setIsPlaying(true);
    return p;
}

TEST(LoadLevel, SelectsARegisteredLevelAndOpensItsStartPage) {
    SessionWorld s;
    RegisterLevels(2, kLevel);
    Level::LoadLevel(2);
    EXPECT_EQ(LevelProfile::main, Level::all[2]);
    EXPECT_EQ(s.pages(), Pages{"LevelSelectedPopup"});
}

TEST(LoadLevel, AnUnknownLevelOrARunningPanelClipChangesNothing) {
    SessionWorld s;
    RegisterLevels(2, kLevel);
    // Set by hand to a known level, so that any change made by the refused calls would show.
    LevelProfile::main = Level::all[1];
    // One number above the registered range and one below it.
    Level::LoadLevel(3);
    Level::LoadLevel(0);
    CPanel* busy = AnimatingPanel(s);
    Level::LoadLevel(2);
    EXPECT_EQ(LevelProfile::main, Level::all[1]);
    EXPECT_TRUE(s.pages().empty());
    // The same call works once the clip has stopped, so it was the panel and not the level number
    // that held it back.
    busy->setIsPlaying(false);
    Level::LoadLevel(2);
    EXPECT_EQ(LevelProfile::main, Level::all[2]);
}

TEST(StartLevel, BuildsTheBoardWithTheSessionOffThenStartsTheSession) {
    SessionWorld s;
    RegisterLevels(1, kLevel);
    Level::LoadLevel(1);
    FieldAssistant::main->StartLevel();
    // No loading page: the board grows out of sight under the play page.
    EXPECT_EQ(s.pages(), (Pages{"LevelSelectedPopup", "Field"}));

    // While the board grows the session manager is off, so the empty generator
    // cell stays empty.
    int frames = 0;
    // Both flags collect over the frames of the build and are checked after the loop. The cap of
    // 1000 frames ends the loop if the session never starts, and the ASSERT below then fails.
    bool generated = false;
    bool wasOn = false;
    while (!s.w.session->isPlaying && frames < 1000) {
        s.Step();
        ++frames;
        // Leaves before the checks, because in the frame that starts the session the manager is
        // rightly on.
        if (s.w.session->isPlaying) break;
        if (s.w.session->gameObject()->activeSelf()) wasOn = true;
        // The slot may not exist yet while the board grows, so the pointer is tested before its
        // chip.
        if (Slot* g = Slot::GetSlot(2, 2); g && g->chip()) generated = true;
    }
    ASSERT_TRUE(s.w.session->isPlaying);
    EXPECT_FALSE(wasOn);
    EXPECT_FALSE(generated);
    EXPECT_TRUE(s.w.session->gameObject()->activeSelf());

    EXPECT_EQ(s.pages(), (Pages{"LevelSelectedPopup", "Field"}));
    EXPECT_EQ(s.w.session->eventCount, 1);
    EXPECT_EQ(s.w.session->movesCount, Level::all[1]->limit);
    // An exact count, so a task that is missing or started twice shows up.
    EXPECT_EQ(s.w.session->gameObject()->runningTaskCount(), 6);
    EXPECT_TRUE(s.camera->playing);
    // The level start leaves the camera high above the board, not where
    // StartSession put it.
    EXPECT_TRUE(engine::Vector3::ApproxEqual(s.camera->transform().position(),
                                             engine::Vector3(0, 20, -10)));
    EXPECT_EQ(GameCamera::cam->orthographicSize, 5);
    EXPECT_EQ(Slot::all.size(), 12u);

    // Once the session runs, the generator fills its cell.
    s.StepSeconds(1);
    EXPECT_TRUE(Slot::GetSlot(2, 2)->chip());
}

// Starts a second session on top of a running one, without Quit. Six tasks and not twelve means
// the first session's have ended.
TEST(StartLevel, StartingAgainEndsThePreviousSessionsTasks) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    s.StepSeconds(1);
    s.w.session->StartSession();
    EXPECT_EQ(s.w.session->gameObject()->runningTaskCount(), 6);
}

// One way of leaving level 1, with `levels` registered.
struct NextCase {
    const char* name;
    int levels;
    bool next;          // PlayNextLevel, else RestartLevel
    int selectedAfter;  // the level current afterwards
    bool reopened;      // "LevelSelectedPopup" shown at the end
};

// Parameterized tests run under the prefix given below, as Levels/LeaveLevel, so the plain tests
// of the same name neither use this class nor clash with it.
class LeaveLevel : public ::testing::TestWithParam<NextCase> {};

TEST_P(LeaveLevel, QuitsThenSelectsTheLevel) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    Level::all.clear();
    for (int n = 1; n <= GetParam().levels; ++n) {
        // Level 1 is the board's own profile, so the session finds its level in the list and can
        // look for the number after it.
        auto p = n == 1 ? s.w.level : std::make_shared<LevelProfile>();
        p->level = n;
        Level::all[n] = p;
    }
    s.StepSeconds(1);
    if (GetParam().next)
        s.w.session->PlayNextLevel();
    else
        s.w.session->RestartLevel();
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("LevelList"); }, 5));
    // The start page opens after the level list, so a little more time is needed before the list
    // of pages is complete.
    s.StepSeconds(0.5f);
    Pages expected{"Field", "Loading", "LevelList"};
    if (GetParam().reopened) expected.push_back("LevelSelectedPopup");
    EXPECT_EQ(s.pages(), expected);
    EXPECT_EQ(LevelProfile::main, Level::all[GetParam().selectedAfter]);
    EXPECT_FALSE(s.w.session->isPlaying);
    EXPECT_FALSE(Slot::folder);
}

// From level 1 of 2, level 2 is selected and its start page opens. From level 1 of 1 there is
// nothing to select, so level 1 stays current and the level list is the last page.
INSTANTIATE_TEST_SUITE_P(Levels, LeaveLevel,
                         ::testing::Values(NextCase{"NextLevel", 2, true, 2, true},
                                           NextCase{"NextAfterTheLastLevel", 1, true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LeaveLevel, RestartBuildsTheSameLevelAgainWithoutTheMap) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    RegisterLevels(2, kLevel);
    // The new list holds new profiles, so the current level must be pointed at one of them; the
    // restart builds from it and not from the board in view.
    LevelProfile::main = Level::all[1];
    s.StepSeconds(1);
    // Moves and score are changed by hand, so that the restart has something to reset.
    s.w.session->movesCount = 3;
    s.w.session->score = 40;
    // Kept only to compare addresses; the object it points to may be gone after the restart.
    engine::GameObject* old = Slot::folder.get();
    s.w.session->RestartLevel();
    // The board in view is replaced where it stands, within the call.
    EXPECT_TRUE(s.w.session->isPlaying);
    EXPECT_EQ(s.w.session->score, 0);
    EXPECT_NE(Slot::folder.get(), old);
    ASSERT_TRUE(s.StepUntil([&] { return s.w.session->isPlaying; }, 10));
    EXPECT_EQ(LevelProfile::main, Level::all[1]);
    EXPECT_EQ(s.w.session->movesCount, Level::all[1]->limit);
    EXPECT_FALSE(s.Shown("Loading"));
    EXPECT_FALSE(s.Shown("LevelList"));
    EXPECT_FALSE(s.Shown("LevelSelectedPopup"));
    EXPECT_TRUE(Slot::folder);
}

TEST(LeaveLevel, NothingWhileAPanelAnimates) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    RegisterLevels(2, kLevel);
    CPanel* busy = AnimatingPanel(s);
    s.w.session->PlayNextLevel();
    s.w.session->RestartLevel();
    // The clip stops and time passes, which shows that the two calls were dropped and not put off
    // until the panel was done.
    busy->setIsPlaying(false);
    s.StepSeconds(3);
    EXPECT_EQ(s.pages(), Pages{"Field"});
    EXPECT_TRUE(s.w.session->isPlaying);
}

// Board is called without Play, so there is no live session. A score of 7 makes any reset or
// change visible.
TEST(DebugCommands, DoNothingBetweenSessions) {
    SessionWorld s;
    s.w.Board({"RRGR",  //
               "GBYB"});
    s.w.session->score = 7;
    const int moves = s.w.session->movesCount;
    for (const char* command : {"Complete the level", "Fail the level", "Add a bomb"})
        s.Command(command);
    // One frame, so that an effect that comes late would be seen as well.
    s.Step();
    EXPECT_EQ(s.w.session->movesCount, moves);
    EXPECT_EQ(s.w.session->score, 7);
    EXPECT_FALSE(s.w.session->reachedTheTarget);
    EXPECT_FALSE(s.w.session->limitationRoutineIsOver);
    EXPECT_TRUE(s.w.session->FindPowerups().empty());
}

TEST(DebugCommands, CompleteTheLevelWinsWithTheThirdStarScore) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    s.w.level->thirdStarScore = 450;
    s.Command("Complete the level");
    // Moves and score change within the command itself; only the result page needs frames.
    EXPECT_EQ(s.w.session->movesCount, 0);
    EXPECT_EQ(s.w.session->score, 450);
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("YouWinBestScore"); }, 10));
    EXPECT_FALSE(s.Shown("YouLose"));
}

TEST(DebugCommands, FailTheLevelLoses) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    // Takes the moves away as the winning command does, but leads to the losing page.
    s.Command("Fail the level");
    EXPECT_EQ(s.w.session->movesCount, 0);
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("YouLose"); }, 5));
    EXPECT_FALSE(s.Shown("YouWin"));
}

TEST(DebugCommands, AddABombPicksEachBombKindAboutEquallyOften) {
    SessionWorld s;
    std::vector<std::string> rows;
    const std::string colours = "RGBYPO";
    // Twelve by twelve, no three alike in a line.
    for (int y = 0; y < 12; ++y) {
        std::string row;
        // Neighbours differ by 1 along a row and by 2 along a column, so no two equal colours
        // touch and nothing matches by itself. Row 0 starts with R, row 1 with B, row 2 with P.
        for (int x = 0; x < 12; ++x)
            row.push_back(colours[static_cast<std::size_t>((x + 2 * y) % 6)]);
        rows.push_back(row);
    }
    s.w.Board(rows);
    // The commands do nothing until the session is live.
    s.w.Play();
    const int presses = 100;
    for (int i = 0; i < presses; ++i) {
        s.Command("Add a bomb");
        s.Step();
    }
    int simple = 0;
    int cross = 0;
    int colour = 0;
    for (Chip* bomb : s.w.session->FindPowerups()) {
        if (bomb->chipType == "SimpleBomb") ++simple;
        if (bomb->chipType == "CrossBomb") ++cross;
        if (bomb->chipType == "ColorBomb") ++colour;
    }
    // Each press must add one bomb of these three kinds; a press without effect or a bomb of
    // another kind would leave the sum short of 100.
    EXPECT_EQ(simple + cross + colour, presses);
    // An even share would be about 33 of each kind, so a floor of 20 leaves room for chance but
    // fails if one kind is rarely picked.
    EXPECT_GT(simple, 20);
    EXPECT_GT(cross, 20);
    EXPECT_GT(colour, 20);
}

TEST(DebugCommands, AddABombWithNoBombKindAddsNothing) {
    // The kinds are set before the world is built from them, and none of the three is a bomb.
    RuleTables rules;
    rules.chipInfos = {
        {"SimpleChip", "SimpleChip", true}, {"Sugar", "Sugar", false}, {"Stone", "Stone", false}};
    SessionWorld s(rules);
    s.w.Board({"RGBY"});
    s.w.Play();
    s.Command("Add a bomb");
    s.Step();
    EXPECT_EQ(s.w.Picture(), std::vector<std::string>{"RGBY"});
}

}  // namespace

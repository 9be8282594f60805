/*
 * Plays whole levels through a SessionWorld and checks how they end: which pages appear and in
 * what order, what score and level are kept, and which status lines are written. Most tests start
 * a board with StartOn, then set the level list, the star scores and the moves left, trigger one
 * swap or debug command, and step frames until a result page is shown. That order matters, because
 * the outcome depends on the thresholds and moves in force when the swap is made. The level list
 * is static and outlives a test, while the profile is checked both in memory and as read back from
 * the device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/input/Application.h"
#include "game/session/SessionWorld.h"
#include "map/UserProfileUtils.h"

namespace {

using Pages = std::vector<std::string>;

// Swapping the G at (2, 0) with the R at (3, 0) makes three reds on the bottom
// row; generators on the top row refill the board.
const std::vector<std::string> kBoard{"pgbyo",  //
                                      "BYOPR",  //
                                      "YOPBG",  //
                                      "RRGRB"};

// Registers the levels 1..count and makes the board's level number `playing`.
void RegisterLevels(SessionWorld& s, int count, int playing = 1) {
    // The list is static, so entries left by an earlier test must go first, or a level that should
    // not exist could be unlocked.
    Level::all.clear();
    for (int n = 1; n <= count; ++n) {
        // The played number shares its profile object with the board, so a later Thresholds call,
        // which writes through s.w.level, also changes the registered level. The other numbers get
        // default profiles, enough to exist as a next level.
        auto p = n == playing ? s.w.level : std::make_shared<LevelProfile>();
        p->level = n;
        Level::all[n] = p;
    }
}

// Sets the star scores of the board's level, with the second halfway between the others in whole
// numbers: 3 and 9 give 6, 3 and 100 give 51.
void Thresholds(SessionWorld& s, int first, int third) {
    s.w.level->firstStarScore = first;
    s.w.level->secondStarScore = (first + third) / 2;
    s.w.level->thirdStarScore = third;
}

// Cells count from the bottom left, so (2, 0) is the third character of the last string. The chips
// are looked up at the call, so it has to come before anything on the board has moved.
void SwapTheReds(SessionWorld& s) {
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 0), s.w.ChipAt(3, 0), false, false);
}

// True once a result page has been shown. "TargetIsReached" is left out because the bonus phase
// still follows it.
bool Ended(const SessionWorld& s) {
    return s.Shown("YouWin") || s.Shown("YouWinBestScore") || s.Shown("YouLose");
}

// Follows a win from the swap to the stored profile. The swap uses one of 11 moves and scores 9,
// which is exactly the third star, so the level stops early with 10 moves left over.
TEST(SessionFlow, ThirdStarWithMovesLeftTurnsEveryMoveIntoBonusBombs) {
    SessionWorld s;
    s.StartOn(kBoard);
    RegisterLevels(s, 2);
    Thresholds(s, 3, 9);
    s.w.session->movesCount = 11;
    std::vector<std::string> log;
    // Keeps message texts only; the score line is looked up among them at the end.
    int subscription = engine::Log::Subscribe([&](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Message) log.push_back(e.text);
    });

    SwapTheReds(s);
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("TargetIsReached"); }, 5));
    EXPECT_EQ(s.w.session->movesCount, 10);
    EXPECT_FALSE(s.w.session->iteraction);

    // Moves are turned into bombs 0.1 s apart; a batch ends with a pause while
    // its bombs go off.
    std::vector<int> batches;
    // Starts from the 10 moves left, so the first drop seen below belongs to the bonus phase and
    // not to the swap.
    int moves = s.w.session->movesCount;
    int quietFrames = 0;
    bool increased = false;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            const int now = s.w.session->movesCount;
            // Remembered across frames, since a count that rose and fell again would still end at
            // zero.
            if (now > moves) increased = true;
            if (now < moves) {
                // More than 12 frames without a drop start a new batch. That must be longer than
                // the 0.1 s between two moves of a batch and shorter than the pause after it. The
                // first drop opens a batch however long the wait before it was.
                if (batches.empty() || quietFrames > 12) batches.push_back(0);
                // Adds the difference rather than one, so two moves spent in the same frame are
                // both counted.
                batches.back() += moves - now;
                quietFrames = 0;
            } else {
                ++quietFrames;
            }
            moves = now;
            return s.Shown("YouWinBestScore");
        },
        120));
    engine::Log::Unsubscribe(subscription);

    // The 10 moves left go as 8 and then 2.
    EXPECT_EQ(batches, (std::vector<int>{8, 2}));
    EXPECT_FALSE(increased);
    EXPECT_EQ(s.w.session->movesCount, 0);
    // "Field" comes twice because play returns to the board for the bonus bombs after the target
    // page.
    EXPECT_EQ(s.pages(), (Pages{"Field", "TargetIsReached", "Field", "YouWinBestScore"}));
    EXPECT_EQ(s.Played("TargetIsReached"), 1);
    // The name played is "YouWin" even though the page shown is "YouWinBestScore".
    EXPECT_EQ(s.Played("YouWin"), 1);
    EXPECT_FALSE(s.w.session->isPlaying);
    EXPECT_TRUE(Slot::folder) << "the board stays under the result page";
    // The match alone gives 9, so anything above that was earned by the bonus bombs.
    EXPECT_GT(s.w.session->score, 9);

    // The next level is unlocked and the best score kept, in the store too.
    EXPECT_EQ(s.profiles->local_profile.current_level, 2);
    EXPECT_EQ(s.profiles->local_profile.GetScore(1), s.w.session->score);
    // Read afresh from the device, so a win that changed only the profile in memory would fail
    // here.
    UserProfile stored = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(stored.current_level, 2);
    EXPECT_EQ(stored.GetScore(1), s.w.session->score);
    EXPECT_EQ(engine::Prefs::Shared().GetInt("FirstPass"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "MyScore - " + std::to_string(s.w.session->score)),
              log.end());
}

// One ending after a single 9-point match: the star scores to set and whether that is a win. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct EndCase {
    const char* name;
    int first;
    int third;
    bool won;
};

class LastMove : public ::testing::TestWithParam<EndCase> {};

// The last move makes a match of three (9 points); no bonus is left to earn.
TEST_P(LastMove, DecidesTheLevelOnceTheBoardHasRested) {
    SessionWorld s;
    s.StartOn(kBoard);
    RegisterLevels(s, 2);
    Thresholds(s, GetParam().first, GetParam().third);
    s.w.session->movesCount = 1;

    SwapTheReds(s);
    // Taken right after the swap, before any frame is stepped, so the wait measured below includes
    // the fall and the rest of the board.
    const double moved = engine::Time::time();
    bool bombs = false;
    ASSERT_TRUE(s.StepUntil(
        [&] {
            // Looked at in each frame, because a bomb could appear and go off again before the
            // result page.
            if (!s.w.session->FindPowerups().empty()) bombs = true;
            return Ended(s);
        },
        20));
    // The move-limit task waits for two quiet seconds before it gives up.
    EXPECT_GT(engine::Time::time() - moved, 2.0);
    EXPECT_FALSE(bombs);
    EXPECT_EQ(s.w.session->movesCount, 0);
    EXPECT_FALSE(s.w.session->isPlaying);
    if (GetParam().won) {
        EXPECT_EQ(s.pages(), (Pages{"Field", "TargetIsReached", "Field", "YouWinBestScore"}));
        EXPECT_EQ(s.profiles->local_profile.current_level, 2);
    } else {
        EXPECT_EQ(s.pages(), (Pages{"Field", "YouLose"}));
        EXPECT_EQ(s.Played("YouLose"), 1);
        EXPECT_EQ(s.profiles->local_profile.current_level, 1);
        // The 9 points of a lost level are not kept as a best score, and the first-pass key is not
        // written either.
        EXPECT_EQ(s.profiles->local_profile.GetScore(1), 0);
        EXPECT_FALSE(engine::Prefs::Shared().HasKey("FirstPass"));
    }
}

// Nine points are below a first star of 100, which loses, and between 3 and 100, which wins
// without the third star.
INSTANTIATE_TEST_SUITE_P(Scores, LastMove,
                         ::testing::Values(EndCase{"BelowTheFirstStar", 100, 200, false},
                                           EndCase{"BetweenTheStars", 3, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each match gives 9 points, so the first alone would lose against 18. The level must not be
// decided while chips are still falling.
TEST(SessionFlow, AChainAfterTheLastMoveStillCounts) {
    SessionWorld s;
    // The swap of (2, 1) and (2, 0) makes three greens in the middle row; the
    // P, R, R falling from the top row then make three reds with the R at (3, 1).
    s.StartOn({"prrb",  //
               "GGYR",  //
               "BYGP"});
    RegisterLevels(s, 2);
    // Only both matches together reach the first star.
    Thresholds(s, 18, 1000);
    // The swap spends this one move, so the second match comes when none are left.
    s.w.session->movesCount = 1;
    s.w.session->SwapByPlayer(s.w.ChipAt(2, 1), s.w.ChipAt(2, 0), false, false);
    ASSERT_TRUE(s.StepUntil([&] { return Ended(s); }, 20));
    // At least 18 and not exactly, since chips refilled from the generators may happen to match as
    // well.
    EXPECT_GE(s.w.session->score, 18);
    EXPECT_TRUE(s.Shown("YouWinBestScore"));
}

// A win at level `played` with `levels` registered and `currentLevel` reached so far; `expected`
// is the level reached afterwards.
struct UnlockCase {
    const char* name;
    int levels;
    int currentLevel;
    int played;
    int expected;
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {};

// Wins by command instead of by a swap, so the outcome depends on the level numbers and not on the
// board.
TEST_P(Unlock, OnlyWinningTheHighestLevelReachedOpensTheNext) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    RegisterLevels(s, GetParam().levels, GetParam().played);
    // The command sets the score to the third star's, which is why 30 is the score expected for
    // the played level.
    Thresholds(s, 10, 30);
    s.profiles->local_profile.current_level = GetParam().currentLevel;
    s.Command("Complete the level");
    ASSERT_TRUE(s.StepUntil([&] { return Ended(s); }, 20));
    EXPECT_TRUE(s.Shown("YouWinBestScore"));
    EXPECT_EQ(s.profiles->local_profile.current_level, GetParam().expected);
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().current_level, GetParam().expected);
    EXPECT_EQ(s.profiles->local_profile.GetScore(GetParam().played), 30);
}

// With three levels, winning 1 while at 1 opens 2, and winning 1 while at 3 leaves 3. With two
// levels, winning 2 stays at 2, because there is no level 3 to open.
INSTANTIATE_TEST_SUITE_P(Levels, Unlock,
                         ::testing::Values(UnlockCase{"HighestReached", 3, 1, 1, 2},
                                           UnlockCase{"AnEarlierLevel", 3, 3, 1, 3},
                                           UnlockCase{"TheLastLevel", 2, 2, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines written in one frame show as the last of them: the outcome task's
// "Waiting is over." and the target task's "Began." are overwritten at once.
TEST(SessionFlow, StatusLinesOfALostLevelInOrder) {
    SessionWorld s;
    s.StartOn(kBoard);
    RegisterLevels(s, 2);
    Thresholds(s, 100, 200);
    s.w.session->movesCount = 1;
    SwapTheReds(s);
    ASSERT_TRUE(s.StepUntil([&] { return Ended(s); }, 20));
    // One more second, so that lines written after the result page came up are in the lists too.
    s.StepSeconds(1);
    EXPECT_EQ(s.Status("Status (Base)"),
              (Pages{"Began.", "Session failed. Clearing.", "Session failed. End."}));
    EXPECT_EQ(s.Status("Status (Limitation)"),
              (Pages{"Began.", "Out of limit. Waiting for destoying.", "Waiting is over.",
                     "End. Out of limit: True"}));
    EXPECT_EQ(s.Status("Status (Target)"), (Pages{"Playing.", "Complete."}));
}

TEST(SessionFlow, StatusLinesOfAWonLevelInOrder) {
    SessionWorld s;
    s.StartOn(kBoard);
    RegisterLevels(s, 2);
    Thresholds(s, 3, 9);
    // One move goes to the swap and two are left, so the bonus step has something to do and writes
    // its line.
    s.w.session->movesCount = 3;
    SwapTheReds(s);
    ASSERT_TRUE(s.StepUntil([&] { return Ended(s); }, 60));
    EXPECT_EQ(s.Status("Status (Base)"),
              (Pages{"Began.", "Session completed. Target is reached.",
                     "Session completed. Bonus matching.", "Session completed. Clearing.",
                     "Session completed. End."}));
    EXPECT_EQ(s.Status("Status (Target)"), (Pages{"Playing.", "Complete."}));
}

TEST(SessionFlow, PausingDuringPlayShowsThePausePage) {
    SessionWorld s;
    s.StartOn(kBoard);
    // No frame is stepped here, so the page has to change within the call itself.
    engine::Application::SetPaused(true);
    EXPECT_EQ(s.pages(), (Pages{"Field", "Pause"}));
    // Resuming asks for "Pause" again, which is the page already shown.
    engine::Application::SetPaused(false);
    EXPECT_EQ(s.pages(), (Pages{"Field", "Pause"}));
    EXPECT_EQ(s.ui->currentPage, "Pause");
}

TEST(SessionFlow, PausingOutsidePlayShowsNothing) {
    SessionWorld s;
    // Only lays out the board without starting a session, which is the difference from the test
    // above.
    s.w.Board(kBoard);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_TRUE(s.pages().empty());
}

TEST(SessionFlow, QuitLeavesTheBoardForTheLevelList) {
    SessionWorld s;
    s.StartOn(kBoard);
    s.StepSeconds(1);
    // Play stops within the call, while the change of pages and the removal of the board take some
    // frames.
    s.w.session->Quit();
    EXPECT_FALSE(s.w.session->isPlaying);
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown("LevelList"); }, 5));
    EXPECT_EQ(s.pages(), (Pages{"Field", "Loading", "LevelList"}));
    EXPECT_FALSE(Slot::folder);
    EXPECT_FALSE(s.camera->playing);
    // The session's tasks are gone: the level never ends by itself.
    s.StepSeconds(40);
    EXPECT_FALSE(Ended(s));
}

// A stored best and a new score, shared by the two suites below. In each case `storedAfter` is the
// higher of the two, and the best-score page is expected only when the score is strictly higher.
struct BestCase {
    const char* name;
    int stored;
    int score;
    const char* page;
    int storedAfter;
};

class YouWinPopup : public ::testing::TestWithParam<BestCase> {};

// Calls the popup directly with no session running. The level number is set to 4 because the best
// score is stored under it.
TEST_P(YouWinPopup, ComparesWithTheStoredBest) {
    SessionWorld s;
    s.w.Board(kBoard);
    s.w.level->level = 4;
    s.profiles->local_profile.SetScore(4, GetParam().stored);
    s.w.session->score = GetParam().score;
    s.w.session->ShowYouWinPopup();
    // A list of one page: it is shown within the call, with no other page before it.
    EXPECT_EQ(s.pages(), Pages{GetParam().page});
    EXPECT_EQ(s.profiles->local_profile.GetScore(4), GetParam().storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Scores, YouWinPopup,
                         ::testing::Values(BestCase{"EqualToTheBest", 500, 500, "YouWin", 500},
                                           BestCase{"BelowTheBest", 500, 200, "YouWin", 500},
                                           BestCase{"ANewBest", 500, 700, "YouWinBestScore", 700}),
                         [](const auto& info) { return std::string(info.param.name); });

// The win itself stores the score, so it must decide about the new best before.
class WonAgainstTheStoredBest : public ::testing::TestWithParam<BestCase> {};

// Runs the whole win instead of the popup alone. If the score were stored before the comparison, a
// first win with 300 would be compared with 300 and show "YouWin".
TEST_P(WonAgainstTheStoredBest, ShowsTheNewBestPageOnlyForAHigherScore) {
    SessionWorld s;
    s.StartOn({"RRGR",  //
               "GBYB"});
    RegisterLevels(s, 2);
    // The command takes the third star's score, so this is how the case's score reaches the
    // session.
    Thresholds(s, 10, GetParam().score);
    s.profiles->local_profile.SetScore(1, GetParam().stored);
    s.Command("Complete the level");
    ASSERT_TRUE(s.StepUntil([&] { return Ended(s); }, 20));
    // Only the last page matters here, as the field and target pages come before it.
    EXPECT_EQ(s.pages().back(), GetParam().page);
    EXPECT_EQ(s.profiles->local_profile.GetScore(1), GetParam().storedAfter);
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().GetScore(1), GetParam().storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Scores, WonAgainstTheStoredBest,
                         ::testing::Values(BestCase{"FirstWin", 0, 300, "YouWinBestScore", 300},
                                           BestCase{"EqualToTheBest", 300, 300, "YouWin", 300},
                                           BestCase{"BelowTheBest", 900, 300, "YouWin", 900},
                                           BestCase{"ANewBest", 200, 300, "YouWinBestScore", 300}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

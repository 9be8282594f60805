// The whole game as its users start it, headless: the autoplayer presses and
// drags through the real input path from the map to a level's outcome, and
// the store holds the progress the outcome line reports.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/LevelFile.h"
#include "engine/Prefs.h"
#include "map/UserProfile.h"
#include "map/UserProfileUtils.h"
#include "platform/GameProcess.h"

namespace {

// Standard output only: the outcome line.
using GameRun = test::GameProcess;

GameRun Play(const std::string& args, const std::string& log = "/dev/null") {
    // A small surface: drawing is not what is tested, and the input scales with it.
    return test::RunCommand(test::GamePath() + " --headless --autoplay --silent --size 90x160 " +
                            args + " 2>" + log);
}

// Seconds of display from a won level's target to its result page, from the
// game's log; none when the level was lost.
std::optional<double> EndShown(const std::filesystem::path& log) {
    std::ifstream in(log);
    const std::string prefix = "Level end shown for ";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
    return std::nullopt;
}

struct Outcome {
    int level = 0;
    bool won = false;
    int score = 0, stars = 0, movesLeft = 0;
};

// The one line a one-level run prints, and nothing else.
bool ParseOutcome(const std::string& out, Outcome& o) {
    char result[5] = {};
    if (std::sscanf(out.c_str(), "level %d: %4s score %d stars %d moves left %d", &o.level, result,
                    &o.score, &o.stars, &o.movesLeft) != 5)
        return false;
    const std::string outcome = result;
    if (outcome != "won" && outcome != "lost") return false;
    o.won = outcome == "won";
    return out == "level " + std::to_string(o.level) + ": " + outcome + " score " +
                      std::to_string(o.score) + " stars " + std::to_string(o.stars) +
                      " moves left " + std::to_string(o.movesLeft) + "\n";
}

UserProfile Stored(const std::filesystem::path& dir) {
    engine::Prefs prefs;
    prefs.Open((dir / "prefs.sqlite").string());
    UserProfile profile;
    profile.current_level = prefs.GetInt(UserProfileUtils::currentLevelKey, 1);
    UserProfileUtils::ScoreFromString(prefs.GetString(UserProfileUtils::scoreKey), profile);
    prefs.Close();
    return profile;
}

class Autoplay : public test::GameTest {};

TEST_F(Autoplay, FromTheMapTheFirstLevelIsPlayedToItsEndAndItsProgressStored) {
    GameRun r = Play("--seed 7 --data-dir " + dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    Outcome o;
    ASSERT_TRUE(ParseOutcome(r.out, o)) << r.out;
    EXPECT_EQ(o.level, 1);
    UserProfile stored = Stored(dir);
    if (o.won) {
        EXPECT_GE(o.stars, 1);
        EXPECT_EQ(stored.GetScore(1), o.score);
        EXPECT_EQ(stored.current_level, 2);
    } else {
        EXPECT_EQ(o.stars, 0);
        EXPECT_EQ(stored.current_level, 1);
    }
}

TEST_F(Autoplay, LevelsPlayedInMapOrderUnlockTheNextAndTheStoreHoldsWhatWasReported) {
    const int count = std::min<int>(
        6,
        static_cast<int>(ListLevelFiles(std::string(MATCH3_SOURCE_DIR) + "/assets/levels").size()));
    ASSERT_GT(count, 0);
    int unlocked = 1;
    for (int level = 1; level <= count; ++level) {
        GameRun r =
            Play("--seed 7 --level " + std::to_string(level) + " --data-dir " + dir.string());
        ASSERT_EQ(r.code, 0) << "level " << level << ": " << r.out;
        Outcome o;
        ASSERT_TRUE(ParseOutcome(r.out, o)) << r.out;
        EXPECT_EQ(o.level, level);
        // Levels are played in map order, so a win unlocks the next one.
        if (o.won && unlocked == level) unlocked = level + 1;
        UserProfile stored = Stored(dir);
        EXPECT_EQ(stored.current_level, unlocked) << "after level " << level;
        if (o.won) {
            EXPECT_EQ(stored.GetScore(level), o.score) << "level " << level;
        }
    }
}

// The bot plays with a stock of its own: the boosters the player earned are
// what the store still holds after it has used some.
TEST_F(Autoplay, TheBotsBoostersLeaveThePlayersOwnCountsInTheStore) {
    const std::string own = "hammer:5;swap:4;moves:3";
    bool used = false;
    for (int seed = 1; seed <= 8 && !used; ++seed) {
        std::filesystem::remove_all(dir / "d");
        std::filesystem::create_directories(dir / "d");
        {
            engine::Prefs prefs;
            prefs.Open((dir / "d" / "prefs.sqlite").string());
            prefs.SetString(UserProfileUtils::boostersKey, own);
            prefs.Save();
            prefs.Close();
        }
        GameRun r = Play("--seed " + std::to_string(seed) + " --level 45 --boosters --data-dir " +
                         (dir / "d").string());
        ASSERT_EQ(r.code, 0) << r.out;
        used = r.out.find(" boosters ") != std::string::npos;
        engine::Prefs prefs;
        prefs.Open((dir / "d" / "prefs.sqlite").string());
        EXPECT_EQ(prefs.GetString(UserProfileUtils::boostersKey), own) << "seed " << seed;
        prefs.Close();
    }
    EXPECT_TRUE(used) << "no game of level 45 used a booster";
}

// A touch platform reads fingers and ignores the mouse: self-play there goes
// by finger, over the map's tap and the board's drags, and plays the same game.
TEST_F(Autoplay, ATouchPlatformIsPlayedByFingerToTheSameOutcome) {
    for (const char* run : {"--seed 7", "--seed 1 --level 5"}) {
        GameRun mouse = Play(std::string(run) + " --data-dir " + (dir / "mouse").string());
        GameRun finger =
            Play(std::string(run) + " --touch --data-dir " + (dir / "finger").string());
        Outcome o;
        ASSERT_TRUE(ParseOutcome(mouse.out, o)) << run << ": " << mouse.out;
        EXPECT_EQ(finger.code, 0) << run << ": " << finger.out;
        EXPECT_EQ(finger.out, mouse.out) << run;
        std::filesystem::remove_all(dir / "mouse");
        std::filesystem::remove_all(dir / "finger");
    }
}

// Every shipped level, an episode of fifteen per test so that they run side
// by side, each level in a store of its own.
class EveryShippedLevel : public Autoplay, public ::testing::WithParamInterface<int> {};

TEST_P(EveryShippedLevel, EndsWithoutAStuckBoardStoresTheReportedScoreAndEndsAWinQuickly) {
    constexpr int kEpisode = 15;
    const int count =
        static_cast<int>(ListLevelFiles(std::string(MATCH3_SOURCE_DIR) + "/assets/levels").size());
    const int first = GetParam() * kEpisode + 1;
    const int last = std::min(count, first + kEpisode - 1);
    if (first > count) GTEST_SKIP() << "no episode " << GetParam() + 1;
    struct Played {
        GameRun run;
        std::filesystem::path dir;
    };
    std::vector<Played> played(static_cast<std::size_t>(last - first + 1));
    std::atomic<int> next{first};
    auto work = [&] {
        for (int level = next++; level <= last; level = next++) {
            Played& p = played[static_cast<std::size_t>(level - first)];
            p.dir = dir / std::to_string(level);
            std::filesystem::create_directories(p.dir);
            p.run = Play("--seed 7 --verbose --level " + std::to_string(level) + " --data-dir " +
                             p.dir.string(),
                         (p.dir / "log.txt").string());
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    for (int level = first; level <= last; ++level) {
        const Played& p = played[static_cast<std::size_t>(level - first)];
        ASSERT_EQ(p.run.code, 0) << "level " << level << ": " << p.run.out;
        Outcome o;
        ASSERT_TRUE(ParseOutcome(p.run.out, o)) << p.run.out;
        EXPECT_EQ(o.level, level);
        if (o.won) {
            EXPECT_EQ(Stored(p.dir).GetScore(level), o.score) << "level " << level;
            // However long its bonus, the end of a won level is over in about 3 s on screen.
            const std::optional<double> shown = EndShown(p.dir / "log.txt");
            ASSERT_TRUE(shown.has_value()) << "level " << level;
            EXPECT_LE(*shown, 3.0) << "level " << level;
        }
    }
}

// More episodes than the game ships: the ones past the last level skip.
INSTANTIATE_TEST_SUITE_P(Episodes, EveryShippedLevel, ::testing::Range(0, 10));

TEST_F(Autoplay, TheSameSeedPlaysTheSameGame) {
    GameRun a = Play("--seed 11 --level 2 --data-dir " + dir.string());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    GameRun b = Play("--seed 11 --level 2 --data-dir " + dir.string());
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST_F(Autoplay, AFrameCapTooShortForTheLevelIsReportedAsStuck) {
    GameRun r = Play("--seed 7 --level 1 --frames 300 --data-dir " + dir.string());
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find("stuck"), std::string::npos) << r.out;
}

}  // namespace

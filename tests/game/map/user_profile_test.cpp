/*
 * Checks that a player's progress survives the trip into the shared preference store and back,
 * then the progress file and the boosters a win earns. Many tests put raw text under a key, read
 * it with ReadProfileFromDevice and compare both the profile and the warnings logged, because a
 * damaged entry may cost itself but not the rest. The store and the log are shared by the whole
 * process, so the fixtures empty one and subscribe to the other around each test. The disk fixture
 * adds a scratch folder, and its tests reopen the store to play a restart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "map/BoosterRewards.h"
#include "map/ProgressFile.h"
#include "map/UserProfile.h"
#include "map/UserProfileUtils.h"
#include "support/ScratchFolder.h"

using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// The shared store, emptied, kept in memory; warnings are collected.
class ProfileStore : public ::testing::Test {
  protected:
    // Close comes before DeleteAll so that the emptying works on the store in memory and not on a
    // file still open. The subscriber holds `this`, which ties it to the Unsubscribe in TearDown.
    void SetUp() override {
        Prefs::Shared().Close();
        Prefs::Shared().DeleteAll();
        engine::Log::SetEcho(false);
        logId = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Warning) warnings.push_back(e.text);
        });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(logId);
        engine::Log::SetEcho(true);
        Prefs::Shared().Close();
        Prefs::Shared().DeleteAll();
    }
    static std::vector<std::pair<int, int>> Scores(const UserProfile& p) { return p.score; }
    int logId = 0;
    std::vector<std::string> warnings;
};

TEST_F(ProfileStore, FirstRunGivesLevelOneNoScoresAndTheMinimumDate) {
    UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(p.current_level, 1);
    EXPECT_TRUE(p.score.empty());
    EXPECT_EQ(p.GetScore(1), 0);
    EXPECT_EQ(p.GetScore(42), 0);
    EXPECT_EQ(p.lastSave, UserProfile::MinDate);
    EXPECT_EQ(UserProfile::FormatDate(p.lastSave), "0001-01-01 00:00:00");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProfileStore, StoredLevelZeroReadsAsOne) {
    Prefs::Shared().SetInt("Profile_current_level", 0);
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().current_level, 1);
    // This test registers no levels, and 14 comes back as stored; with levels in Level::all a
    // number above the highest is brought down, as a later test shows.
    Prefs::Shared().SetInt("Profile_current_level", 14);
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().current_level, 14);
}

TEST(UserProfileScore, ALowerScoreNeverReplacesAHigherOne) {
    UserProfile p;
    p.SetScore(3, 500);
    p.SetScore(3, 400);
    EXPECT_EQ(p.GetScore(3), 500);
    p.SetScore(3, 600);
    EXPECT_EQ(p.GetScore(3), 600);
    p.SetScore(4, -5);  // the entry starts at 0
    EXPECT_EQ(p.GetScore(4), 0);
    EXPECT_EQ(p.score.size(), 2u);
}

TEST_F(ProfileStore, WritesTheStoredTextsAndReadsThemBackInOrder) {
    struct Case {
        std::vector<std::pair<int, int>> sets;
        std::string stored;
    };
    // Entries stand in the order their levels were first set: 2 before 1 stays so, and the second
    // score for level 5 replaces 10 with 30 in place. A score of 0 is written too.
    const Case cases[] = {
        {{{1, 1250}, {2, 980}, {3, 2100}}, "1:1250;2:980;3:2100"},
        {{{2, 700}, {1, 300}}, "2:700;1:300"},
        {{{5, 10}, {5, 30}, {9, 0}}, "5:30;9:0"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        UserProfile p;
        p.current_level = 6;
        for (auto [level, value] : c.sets) p.SetScore(level, value);
        UserProfileUtils::WriteProfileOnDevice(p);
        // The fallback tells a key that was never written from the empty text the last case
        // stores.
        EXPECT_EQ(Prefs::Shared().GetString("Profile_score", "<missing>"), c.stored);
        EXPECT_EQ(Prefs::Shared().GetInt("Profile_current_level"), 6);

        UserProfile back = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(Scores(back), Scores(p));
        EXPECT_EQ(back.current_level, 6);
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProfileStore, SaveTimeIsTicksWithTheUtcBitAndSurvivesToTheTick) {
    UserProfile p;
    UserProfileUtils::WriteProfileOnDevice(p);
    // Writing stamps the time into the caller's profile, not just into the store, so p can be
    // compared with what is read back.
    EXPECT_NE(p.lastSave, UserProfile::MinDate);
    std::string stored = Prefs::Shared().GetString("Profile_last_save");
    long long value = std::stoll(stored);
    // The shift leaves the top two bits: binary 01 gives 1, while a set bit 63 would make the
    // result negative.
    EXPECT_EQ(value >> 62, 1) << "bit 62 set, bit 63 clear";
    // Without bit 62, which is worth 2^62, the number is the count of ticks since the start of
    // year 1.
    EXPECT_EQ(value - (1LL << 62), (p.lastSave - UserProfile::MinDate).count());
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().lastSave, p.lastSave);
}

TEST(UserProfileDate, BinaryFormMatchesKnownDates) {
    using namespace std::chrono;
    struct Case {
        sys_days day;
        long long stored;
        const char* text;
    };
    // A tick is 100 ns, so a day has 864000000000: 1970-01-01 comes 719162 days after the start,
    // and 719162 times that gives 621355968000000000. The constant added is 2^62, the UTC bit.
    const Case cases[] = {
        // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
        {sys_days{1970y / January / 1}, 621355968000000000LL + 4611686018427387904LL,
         "1970-01-01 00:00:00"},
        {sys_days{2024y / January / 1}, 638396640000000000LL + 4611686018427387904LL,
         "2024-01-01 00:00:00"},
        {sys_days{1y / January / 1}, 4611686018427387904LL, "0001-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        auto t = time_point_cast<UserProfile::Ticks>(c.day);
        EXPECT_EQ(UserProfileUtils::ToBinary(t), c.stored) << c.text;
        auto back = UserProfileUtils::FromBinary(c.stored);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, t);
        EXPECT_EQ(UserProfile::FormatDate(t), c.text);
    }
    // A time with no kind bits is plain ticks; a local time (bit 63) is refused.
    EXPECT_EQ(UserProfileUtils::FromBinary(621355968000000000LL),
              time_point_cast<UserProfile::Ticks>(sys_days{1970y / January / 1}));
    EXPECT_FALSE(UserProfileUtils::FromBinary(-9223372036854775807LL).has_value());
}

TEST_F(ProfileStore, UnreadableScoreEntriesAreSkippedWithAWarningAndTheRestLoads) {
    struct Case {
        const char* stored;
        std::vector<std::pair<int, int>> loaded;
    };
    // Each row breaks one rule: a level that is no number, an entry without a colon, a level given
    // twice (the first score stays, even if the second is higher), a score that is no number, one
    // too big for an int, an empty entry, and one colon too many.
    const Case cases[] = {
        {"1:100;x:5;2:200", {{1, 100}, {2, 200}}},
        {"1:100;7;2:200", {{1, 100}, {2, 200}}},
        {"1:100;1:900;2:5", {{1, 100}, {2, 5}}},
        {"1:abc;3:30", {{3, 30}}},
        {"1:99999999999;3:30", {{3, 30}}},
        {"1:10;;2:20;", {{1, 10}, {2, 20}}},
        {"4:1:2;5:50", {{5, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        warnings.clear();
        Prefs::Shared().SetInt("Profile_current_level", 3);
        Prefs::Shared().SetString("Profile_score", c.stored);
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(Scores(p), c.loaded);
        EXPECT_EQ(p.current_level, 3);
        EXPECT_FALSE(warnings.empty());
    }
}

TEST_F(ProfileStore, TheTipsSeenAreReadLenientlyAndKeepIdsOfANewerVersion) {
    struct Case {
        const char* stored;
        std::vector<std::string> loaded;
        bool warned;
    };
    // Ids are judged by their form, not against a list, so an unfamiliar one is kept. A repeat is
    // dropped without a warning, unlike a repeated level among the scores. The fourth row has two
    // bad entries, "Drops!" and an empty one, yet gives a single warning.
    const Case cases[] = {
        {"first_level;crates", {"first_level", "crates"}, false},
        {"crates;crates", {"crates"}, false},
        {"a_tip_of_later_days", {"a_tip_of_later_days"}, false},
        {"first_level;Drops!;;crates", {"first_level", "crates"}, true},
        {"\xff\xfe", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        warnings.clear();
        Prefs::Shared().SetString("Profile_tips", c.stored);
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(p.tips_seen, c.loaded);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
    }
}

TEST_F(ProfileStore, AFloodOfBadOrRepeatedEntriesGivesOneWarningEachAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string stored;
        std::size_t loaded;
        std::size_t warnings;
    };
    std::string many;
    for (int level = 1; level <= 100000; ++level)
        many += (level > 1 ? ";" : "") + std::to_string(level) + ":" + std::to_string(level * 10);
    // Warnings are gathered per read, not per entry: 1048576 separators, or 100000 repeated
    // levels, give one. The repeats do not add entries either.
    const Case cases[] = {
        {"a megabyte of separators", std::string(1 << 20, ';'), 0, 1},
        {"a megabyte of junk in one entry", "1:10;" + std::string(1 << 20, 'x'), 1, 1},
        {"100,000 good entries", many, 100000, 0},
        {"100,000 entries twice", many + ";" + many, 100000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        Prefs::Shared().SetString("Profile_score", c.stored);
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(p.score.size(), c.loaded);
        ASSERT_EQ(warnings.size(), c.warnings);
        // A warning may quote just a part of what it complains about, or the megabyte entry would
        // fill the log.
        for (const std::string& w : warnings) EXPECT_LT(w.size(), 200u) << w.substr(0, 300);
    }
}

TEST_F(ProfileStore, AnAbsurdLevelReachedIsBroughtBackToTheLevelsThereAreWithAWarning) {
    Level::all.clear();
    for (int n = 1; n <= 10; ++n) Level::all[n] = std::make_shared<LevelProfile>();
    struct Case {
        const char* what;
        std::function<void()> store;
        int read;
        bool warns;
    };
    // Returns the write instead of doing it, because the table is built before the loop empties
    // the store for each case.
    auto asInt = [](long long v) {
        return [v] {
            Prefs::Shared().DeleteKey("Profile_current_level");
            if (v >= INT_MIN && v <= INT_MAX)
                Prefs::Shared().SetInt("Profile_current_level", static_cast<int>(v));
            else  // only a damaged or hand-edited store holds these
                Prefs::Shared().SetString("Profile_current_level", std::to_string(v));
        };
    };
    // Below the range gives 1 and above it gives 10, the highest level registered, both with a
    // warning; 10 itself passes silently. 2147483648 is one more than an int holds. A whole number
    // stored as text or float is accepted as it is.
    const Case cases[] = {
        {"-5", asInt(-5), 1, true},
        {"2^31", asInt(2147483648LL), 10, true},
        {"10^12", asInt(1000000000000LL), 10, true},
        {"11", asInt(11), 10, true},
        {"10", asInt(10), 10, false},
        {"text 4", [] { Prefs::Shared().SetString("Profile_current_level", "4"); }, 4, false},
        {"4.0", [] { Prefs::Shared().SetFloat("Profile_current_level", 4.0f); }, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::Shared().Close();
        Prefs::Shared().DeleteAll();
        c.store();
        warnings.clear();
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(p.current_level, c.read);
        EXPECT_EQ(!warnings.empty(), c.warns);
    }
    // The registry is static: ten levels left in it would limit the level other tests read.
    Level::all.clear();
}

TEST_F(ProfileStore, AnUnreadableSaveTimeIsIgnoredWithAWarning) {
    // No number at all, a number with text behind it, and -2^62, which has bit 63 set and so is
    // not a UTC time.
    for (const char* stored : {"yesterday", "12abc", "-4611686018427387904"}) {
        SCOPED_TRACE(stored);
        warnings.clear();
        Prefs::Shared().SetString("Profile_last_save", stored);
        Prefs::Shared().SetString("Profile_score", "2:20");
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(p.lastSave, UserProfile::MinDate);
        EXPECT_EQ(p.GetScore(2), 20);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST(UserProfileText, DiagnosticLine) {
    UserProfile p;
    p.current_level = 4;
    p.SetScore(1, 10);
    p.SetScore(2, 20);
    EXPECT_EQ(p.ToString(), "Current level: 4, Score count: 2, Last save: 0001-01-01 00:00:00, ");
}

// The store on disk, as the game uses it between runs.
class ProfileOnDisk : public ProfileStore {
  protected:
    // The base goes first, closing and emptying the store; the file itself does not exist until a
    // test opens or writes it.
    void SetUp() override {
        ProfileStore::SetUp();
        dir = support::ScratchFolder("profile");
        file = (dir / "prefs.sqlite").string();
    }
    // The base closes the store before the folder is removed, so the database file is no longer
    // open when it goes.
    void TearDown() override {
        ProfileStore::TearDown();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string file;
};

TEST_F(ProfileOnDisk, ProgressSurvivesQuittingAndStartingAgain) {
    ASSERT_TRUE(Prefs::Shared().Open(file));
    UserProfile p;
    p.current_level = 5;
    p.SetScore(2, 700);
    p.SetScore(1, 300);
    p.SetTipSeen("line_bomb");
    p.SetTipSeen("first_level");
    UserProfileUtils::WriteProfileOnDevice(p);
    // No Save is called here: writing the profile and closing have to be enough to get it to disk.
    Prefs::Shared().Close();

    ASSERT_TRUE(Prefs::Shared().Open(file));
    UserProfile back = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(back.current_level, 5);
    EXPECT_EQ(Scores(back), (std::vector<std::pair<int, int>>{{2, 700}, {1, 300}}));
    EXPECT_EQ(back.lastSave, p.lastSave);
    EXPECT_EQ(back.tips_seen, (std::vector<std::string>{"line_bomb", "first_level"}));
}

TEST_F(ProfileOnDisk, ACorruptStoreIsSetAsideAndTheProfileStartsFresh) {
    {
        // The block ends the stream's life, so the text is flushed and the file closed before Open
        // looks at it.
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, but it is somebody's progress";
    }
    // Open still succeeds: it moves the unreadable file aside and goes on with an empty store.
    ASSERT_TRUE(Prefs::Shared().Open(file));
    EXPECT_FALSE(warnings.empty());
    ASSERT_FALSE(Prefs::Shared().setAsidePath().empty());
    EXPECT_TRUE(fs::exists(Prefs::Shared().setAsidePath()));

    UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(p.current_level, 1);
    EXPECT_TRUE(p.score.empty());

    std::ifstream kept(Prefs::Shared().setAsidePath(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, "this is not a database, but it is somebody's progress");
}

TEST_F(ProfileOnDisk, ASaveFromBeforeTheBoostersKeepsItsProgressAndGetsTheStarterStock) {
    // What an earlier version wrote: no booster entry at all.
    ASSERT_TRUE(Prefs::Shared().Open(file));
    // The keys are set one by one because WriteProfileOnDevice would add a booster entry.
    Prefs::Shared().SetInt(UserProfileUtils::currentLevelKey, 12);
    Prefs::Shared().SetString(UserProfileUtils::scoreKey, "1:900;2:1200");
    Prefs::Shared().SetString(UserProfileUtils::tipsKey, "first_level");
    ASSERT_TRUE(Prefs::Shared().Save());
    Prefs::Shared().Close();

    ASSERT_TRUE(Prefs::Shared().Open(file));
    UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(p.current_level, 12);
    EXPECT_EQ(Scores(p), (std::vector<std::pair<int, int>>{{1, 900}, {2, 1200}}));
    EXPECT_EQ(p.tips_seen, (std::vector<std::string>{"first_level"}));
    EXPECT_EQ(p.boosters, UserProfile::kStarterBoosters);
    EXPECT_TRUE(warnings.empty());

    // Spent down to none, the stock stays spent: no second starter stock.
    p.boosters = {0, 1, 0};
    UserProfileUtils::WriteProfileOnDevice(p);
    // Zeros are written out, which keeps the entry present: a missing one would mean the starter
    // stock at the next read.
    EXPECT_EQ(Prefs::Shared().GetString(UserProfileUtils::boostersKey), "hammer:0;swap:1;moves:0");
    Prefs::Shared().Close();
    ASSERT_TRUE(Prefs::Shared().Open(file));
    UserProfile back = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(back.boosters, (std::array<int, 3>{0, 1, 0}));
    EXPECT_EQ(back.current_level, 12);
}

TEST_F(ProfileStore, BoosterCountsAreReadLenientlyAndCapped) {
    struct Case {
        const char* text;
        std::array<int, 3> counts;
        bool warned;
    };
    // The counts are in the order hammer, swap, moves, whatever the order in the text. A bad or
    // unknown entry counts for nothing and gives a warning, while 100000 is cut to kMostBoosters
    // without one.
    const std::vector<Case> cases = {
        {"hammer:3;swap:0;moves:1", {3, 0, 1}, false},
        {"moves:1;hammer:3", {3, 0, 1}, false},  // order free, a missing one has none
        {"", {0, 0, 0}, false},                  // stored, and empty: all spent
        {"hammer:x;swap:2", {0, 2, 0}, true},
        {"hammer:-2;swap:1", {0, 1, 0}, true},
        {"laser:4;swap:1", {0, 1, 0}, true},  // a booster this version does not know
        {"hammer", {0, 0, 0}, true},
        {"hammer:100000", {UserProfile::kMostBoosters, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        warnings.clear();
        Prefs::Shared().DeleteAll();
        Prefs::Shared().SetString(UserProfileUtils::boostersKey, c.text);
        Prefs::Shared().SetInt(UserProfileUtils::currentLevelKey, 3);
        UserProfile p = UserProfileUtils::ReadProfileFromDevice();
        EXPECT_EQ(p.boosters, c.counts);
        EXPECT_EQ(p.current_level, 3);
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u);
    }
}

TEST_F(ProfileStore, TheProgressFileCarriesTheBoostersAndAnOlderFileGetsTheStarterStock) {
    UserProfile p;
    p.current_level = 6;
    p.boosters = {4, 0, 3};
    UserProfileUtils::WriteProfileOnDevice(p);
    const std::string saved = progressfile::Write(Prefs::Shared());

    Prefs::Shared().DeleteAll();
    progressfile::Replace(Prefs::Shared(), progressfile::Read(saved));
    EXPECT_EQ(UserProfileUtils::ReadProfileFromDevice().boosters, (std::array<int, 3>{4, 0, 3}));

    // A file from before the boosters: its progress, and the starter stock.
    const progressfile::Reading older = progressfile::Read(
        R"({"game": "match3", "progress": 1, "values": {"Profile_current_level": 9}})");
    ASSERT_EQ(older.refusal, "");
    // Loading it would take boosters from this game: the player is asked.
    EXPECT_EQ(progressfile::WhatItLowers(older, Prefs::Shared()),
              "You hold more boosters here than in the file.");
    // The comparison has to come before this, since Replace overwrites what it compares with.
    // Level 9 is above the 6 held here, so the boosters are all it names.
    progressfile::Replace(Prefs::Shared(), older);
    UserProfile back = UserProfileUtils::ReadProfileFromDevice();
    EXPECT_EQ(back.current_level, 9);
    EXPECT_EQ(back.boosters, UserProfile::kStarterBoosters);
}

TEST(BoosterRewards, ThreeStarsOnceGiveOneAndAnEpisodesLastLevelOneOfEach) {
    struct Case {
        const char* what;
        BoosterWin win;
        std::array<int, 3> earned;
    };
    // A win reads as level, first win or not, stars held before, stars now. The gift for three
    // stars goes round by level: 4 hammer, 5 swap, 6 moves, and 30 falls on moves again, which
    // with one of each for the episode's last level makes {1, 1, 2}. Rising to three stars counts,
    // holding them already does not.
    const std::vector<Case> cases = {
        {"first win, two stars", {4, true, 0, 2}, {0, 0, 0}},
        {"three stars at once on level 4: a hammer", {4, true, 0, 3}, {1, 0, 0}},
        {"three stars on level 5: a free swap", {5, false, 2, 3}, {0, 1, 0}},
        {"three stars on level 6: extra moves", {6, false, 1, 3}, {0, 0, 1}},
        {"three stars again: nothing", {6, false, 3, 3}, {0, 0, 0}},
        {"an episode's last level, first won", {15, true, 0, 1}, {1, 1, 1}},
        {"and with three stars", {30, true, 0, 3}, {1, 1, 2}},
        {"the last level won again", {15, false, 1, 2}, {0, 0, 0}},
        {"not a level", {0, true, 0, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoostersEarned(c.win), c.earned);
    }
}

}  // namespace

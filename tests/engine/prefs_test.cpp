/*
 * Exercises the saved settings against real SQLite files: plain round trips, files that are
 * damaged before or during use, rows written by other code, and a process killed while saving.
 * Each store reads its file on Open, keeps changes to itself until Save, and is opened again to
 * see what reached the disk. A file that cannot be used is moved aside with a warning and a fresh
 * one takes its place. The last test covers how the data folder is chosen.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/DataDir.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/ScratchFolder.h"

#include <sqlite3.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = support::ScratchFolder("prefs");
        file = (dir / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

// The inner scope ends the first store, so the second can only know what is in the file.
TEST_F(PrefsTest, ValuesSurviveClosingAndReopening) {
    {
        Prefs p;
        ASSERT_TRUE(p.Open(file));
        p.SetInt("Profile_current_level", 7);
        p.SetFloat("Music Volume", 0.25f);
        p.SetString("Profile_score", "1:1250;2:980");
        ASSERT_TRUE(p.Save());
    }
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    EXPECT_EQ(p.GetInt("Profile_current_level"), 7);
    EXPECT_FLOAT_EQ(p.GetFloat("Music Volume"), 0.25f);
    EXPECT_EQ(p.GetString("Profile_score"), "1:1250;2:980");
    EXPECT_EQ(p.GetInt("missing", 3), 3);
    EXPECT_FALSE(p.HasKey("missing"));
}

// The second value is set after the save and lost with the store: going out of scope does not
// save.
TEST_F(PrefsTest, UnsavedChangesAreNotKept) {
    {
        Prefs p;
        ASSERT_TRUE(p.Open(file));
        p.SetInt("a", 1);
        p.Save();
        p.SetInt("a", 2);
    }
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    EXPECT_EQ(p.GetInt("a"), 1);
}

// Open succeeds on a file that is no database, because the old one is moved away and an empty
// store started. The old text has to be found in the moved file, which proves it was kept and not
// overwritten.
TEST_F(PrefsTest, AnUnreadableFileIsSetAsideWithAWarning) {
    {
        std::ofstream f(file, std::ios::binary);
        f << "this is not a database, it is the player's old progress" << std::string(4096, 'x');
    }
    std::vector<std::string> warnings;
    int id = Log::Subscribe([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    });
    Prefs p;
    EXPECT_TRUE(p.Open(file));
    // The callback refers to a local vector, so it is removed as soon as the call under test is
    // over.
    Log::Unsubscribe(id);
    ASSERT_FALSE(p.setAsidePath().empty());
    EXPECT_TRUE(fs::exists(p.setAsidePath()));
    std::ifstream kept(p.setAsidePath());
    std::string first;
    std::getline(kept, first);
    EXPECT_NE(first.find("old progress"), std::string::npos);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(p.setAsidePath()), std::string::npos);
    EXPECT_FALSE(p.HasKey("anything"));
    p.SetInt("fresh", 1);
    EXPECT_TRUE(p.Save());
}

// Every warning while it lives.
struct Warnings {
    // The callback holds this object's address, so an instance must not be copied or moved. Echo
    // is off during its life and is switched on at the end, whatever it was before.
    Warnings() {
        Log::SetEcho(false);
        id = Log::Subscribe([this](const LogEntry& e) {
            if (e.level == LogLevel::Warning) lines.push_back(e.text);
        });
    }
    ~Warnings() {
        Log::Unsubscribe(id);
        Log::SetEcho(true);
    }
    std::vector<std::string> lines;
    int id;
};

// Overwrites the start of one page of the file: its header, so that the page
// no longer reads as the b-tree page it was.
void DamagePage(const std::string& file, int page) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // Pages count from 1 and are taken as 4096 bytes long, so page 4 starts at byte 12288. Opening
    // for both reading and writing keeps the rest of the file as it was.
    f.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    const std::string junk(12, '\xa5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// The level sits on an undamaged page, so reading that key alone would not show the damage; Open
// has to notice it by itself. The third store then proves that the replacement file is sound and
// holds the later values.
TEST_F(PrefsTest, ADamagedPageIsSetAsideAndWhatIsSavedLaterIsFoundAfterARestart) {
    {
        Prefs p;
        ASSERT_TRUE(p.Open(file));
        // Enough rows for several pages; the progress itself sits on the first.
        p.SetInt("Profile_current_level", 7);
        for (int i = 0; i < 400; ++i)
            p.SetString("filler " + std::to_string(i), std::string(60, 'f'));
        ASSERT_TRUE(p.Save());
    }
    // The filler text alone is 400 * 60 = 24000 bytes, more than five pages, so page 4 exists and
    // is in use.
    ASSERT_GT(fs::file_size(file), 5u * 4096);
    DamagePage(file, 4);
    Warnings w;
    {
        Prefs p;
        EXPECT_TRUE(p.Open(file));
        ASSERT_FALSE(p.setAsidePath().empty()) << "the damage went unseen";
        EXPECT_TRUE(fs::exists(p.setAsidePath()));
        ASSERT_FALSE(w.lines.empty());
        EXPECT_NE(w.lines[0].find("moved to " + p.setAsidePath()), std::string::npos) << w.lines[0];
        p.SetInt("Profile_current_level", 8);
        p.SetString("Profile_score", "1:100;2:200");
        EXPECT_TRUE(p.Save());
    }
    // Forgets the warnings of the damaged opening, so that the check below concerns the new file
    // only.
    w.lines.clear();
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    EXPECT_TRUE(p.setAsidePath().empty());
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(w.lines.empty()) << w.lines.front();
    EXPECT_EQ(p.GetInt("Profile_current_level"), 8);
    EXPECT_EQ(p.GetString("Profile_score"), "1:100;2:200");
}

// Here the damage comes to light in Save instead of Open. The store still has its values in
// memory, writes them all to a new file and reports success.
TEST_F(PrefsTest, ASaveRefusedAsDamagedGoesToAFreshStoreWithEverything) {
    Warnings w;
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    p.SetInt("Profile_current_level", 3);
    for (int i = 0; i < 400; ++i) p.SetString("filler " + std::to_string(i), std::string(60, 'f'));
    ASSERT_TRUE(p.Save());
    // Damaged under the open store, as a disk might; the header's change counter
    // moves so that the store reads the file again.
    DamagePage(file, 2);
    DamagePage(file, 3);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(24);
        f.write("\x7f\x7f\x7f\x7f", 4);
    }
    p.SetInt("Profile_current_level", 4);
    EXPECT_TRUE(p.Save());
    ASSERT_FALSE(p.setAsidePath().empty());
    p.Close();
    Prefs again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.GetInt("Profile_current_level"), 4);
    // This key was not changed after the damage, so finding it shows that the whole set was
    // written and not just the latest change.
    EXPECT_EQ(again.GetString("filler 399"), std::string(60, 'f'));
}

TEST_F(PrefsTest, ValuesOfAnotherKindReadAsWhatTheyHoldAndNullsAreSkipped) {
    {
        // The table is written through SQLite itself. Its value column has no declared type, so
        // SQLite keeps the type each value was inserted with, which the reads below depend on.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // A table as an older or foreign writer may have left it: no constraints.
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT, kind INTEGER, value);"
                         "INSERT INTO prefs VALUES ('text four', 0, '4');"
                         "INSERT INTO prefs VALUES ('real four', 0, 4.0);"
                         "INSERT INTO prefs VALUES ('real half', 0, 4.5);"
                         "INSERT INTO prefs VALUES ('huge', 0, 1000000000000);"
                         "INSERT INTO prefs VALUES ('volume text', 1, ' 0.25 ');"
                         "INSERT INTO prefs VALUES ('score number', 2, 5);"
                         "INSERT INTO prefs VALUES ('score nul', 2, CAST(X'313a3130003b' AS TEXT));"
                         "INSERT INTO prefs VALUES ('words', 0, 'four');"
                         "INSERT INTO prefs VALUES (NULL, 0, 1);"
                         "INSERT INTO prefs VALUES ('no value', 0, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    Warnings w;
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    EXPECT_TRUE(p.setAsidePath().empty());
    ASSERT_EQ(w.lines.size(), 1u);  // the two rows without a key or a value
    EXPECT_NE(w.lines[0].find("2 entries without a key or a value"), std::string::npos);
    EXPECT_FALSE(p.HasKey("no value"));
    struct Int {
        const char* key;
        int value;
        bool warns;
    };
    // 4.0 is a whole number and passes silently, while 4.5 becomes 5 with a warning. A number too
    // large for an int is cut to INT_MAX, and text that is no number yields the caller's fallback
    // of -1.
    for (const Int& c : std::vector<Int>{{"text four", 4, false},
                                         {"real four", 4, false},
                                         {"real half", 5, true},
                                         {"huge", INT_MAX, true},
                                         {"words", -1, true}}) {
        // Cleared for each key, so the count of 1 belongs to this key alone.
        w.lines.clear();
        EXPECT_EQ(p.GetInt(c.key, -1), c.value) << c.key;
        EXPECT_EQ(w.lines.size(), c.warns ? 1u : 0u) << c.key;
        // One warning per key, not one per read.
        p.GetInt(c.key, -1);
        EXPECT_EQ(w.lines.size(), c.warns ? 1u : 0u) << c.key;
    }
    EXPECT_FLOAT_EQ(p.GetFloat("volume text"), 0.25f);
    EXPECT_FLOAT_EQ(p.GetFloat("text four"), 4.0f);
    EXPECT_EQ(p.GetString("score number"), "5");
    // The length of 6 is given because a plain literal would end at the zero byte; the stored text
    // must come back with that byte and the character after it.
    EXPECT_EQ(p.GetString("score nul"), std::string("1:10\0;", 6));
}

// A child saves two keys that must always agree, over and over, until it is
// killed; whatever moment the kill lands on, the file holds a matching pair.
TEST_F(PrefsTest, AKilledSaveLeavesAllOldOrAllNewValues) {
    // The file is kept between rounds, so a later child saves over whatever the previous kill left
    // behind.
    for (int round = 0; round < 5; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves this branch only by _exit or by the kill, so it cannot go on to run the
        // parent's checks or the remaining tests.
        if (pid == 0) {
            Log::SetEcho(false);
            Prefs p;
            if (!p.Open(file)) ::_exit(3);
            // Counting starts at 1, which leaves 0 to mean that no save was ever completed.
            for (int i = 1;; ++i) {
                p.SetInt("Profile_current_level", i);
                p.SetString("Profile_score", std::to_string(i));
                for (int k = 0; k < 20; ++k) p.SetInt("filler" + std::to_string(k), i);
                p.Save();
            }
        }
        // The delays run from 40 to 108 ms in steps of 17, so the kill falls at a different moment
        // in each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + round * 17));
        ::kill(pid, SIGKILL);
        // Waiting for the child makes sure that the process and its file locks are gone before the
        // file is opened here.
        int status = 0;
        ::waitpid(pid, &status, 0);
        Prefs p;
        ASSERT_TRUE(p.Open(file));
        EXPECT_TRUE(p.setAsidePath().empty());
        int level = p.GetInt("Profile_current_level");
        // With no completed save the level reads 0 and the score is empty, which is also a
        // matching pair. The level may be lower than in the round before, as each child counts
        // from 1 again.
        EXPECT_EQ(p.GetString("Profile_score"), level ? std::to_string(level) : "");
        for (int k = 0; k < 20; ++k) EXPECT_EQ(p.GetInt("filler" + std::to_string(k)), level);
    }
}

// A folder given as a flag wins even while the environment variable is set, and resolving it also
// creates it. The variable belongs to the whole process, so it is removed again for the tests that
// follow.
TEST_F(PrefsTest, TheDataFolderFollowsTheFlagThenTheEnvironment) {
    std::string flag = (dir / "from-flag").string();
    EXPECT_EQ(DataDir::Resolve(flag), flag);
    EXPECT_TRUE(fs::is_directory(flag));
    std::string env = (dir / "from-env").string();
    ::setenv("MATCH3_DATA_DIR", env.c_str(), 1);
    EXPECT_EQ(DataDir::Resolve(), env);
    EXPECT_EQ(DataDir::Resolve(flag), flag);
    ::unsetenv("MATCH3_DATA_DIR");
}

}  // namespace

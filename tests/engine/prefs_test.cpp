/*
 * Checks that stored progress survives restarts, damage, killed processes, locks and refused
 * writes, using real SQLite files in a scratch folder. A typical test stores values, closes the
 * store, spoils or locks the file from outside, then opens or saves again and compares the values,
 * notice(), setAsidePath() and the number of warnings. A Prefs keeps hold of its store until it is
 * closed, so the inner blocks and Close calls decide which one may write. Two tests fork a child,
 * for a kill or for limits that must not reach the test program. The last test is about choosing
 * the data folder and opens no store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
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
    // Takes the database along with lock files and files set aside, so that no test finds what
    // another left.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

TEST_F(PrefsTest, ValuesSurviveClosingAndReopening) {
    {
        // The block closes this store before the next one opens; otherwise the second would count
        // as another copy of the game.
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

TEST_F(PrefsTest, UnsavedChangesAreNotKept) {
    {
        Prefs p;
        ASSERT_TRUE(p.Open(file));
        p.SetInt("a", 1);
        p.Save();
        // Set but not saved: closing the store must not write it, so the reopened file still says
        // 1.
        p.SetInt("a", 2);
    }
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    EXPECT_EQ(p.GetInt("a"), 1);
}

TEST_F(PrefsTest, AnUnreadableFileIsSetAsideWithAWarning) {
    {
        std::ofstream f(file, std::ios::binary);
        // The text stands at the very start, where SQLite looks for its own header, and can be
        // recognised later in the file that was set aside.
        f << "this is not a database, it is the player's old progress" << std::string(4096, 'x');
    }
    std::vector<std::string> warnings;
    int id = Log::Subscribe([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.push_back(e.text);
    });
    Prefs p;
    // Open still succeeds, with an empty store in place of the one moved away.
    EXPECT_TRUE(p.Open(file));
    // The callback refers to the local list, so it is removed before that list goes out of scope.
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
    Warnings() {
        Log::SetEcho(false);
        // The callback keeps this object's address, so a Warnings must not be copied or moved
        // while it is subscribed.
        id = Log::Subscribe([this](const LogEntry& e) {
            if (e.level == LogLevel::Warning) lines.push_back(e.text);
        });
    }
    ~Warnings() {
        Log::Unsubscribe(id);
        // Turns the echo on whatever it was before, so two of these alive at once would interfere.
        Log::SetEcho(true);
    }
    std::vector<std::string> lines;
    int id;
};

// Overwrites the start of one page of the file: its header, so that the page
// no longer reads as the b-tree page it was.
void DamagePage(const std::string& file, int page) {
    // Both in and out: out alone would empty the file before the write.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1 and its default page size is 4096, so page 4 starts at byte
    // 12288.
    f.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    // 12 bytes cover the longest b-tree page header. On page 1 they would hit the header of the
    // whole file instead.
    const std::string junk(12, '\xa5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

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
    // 400 values of 60 characters are 24000 bytes, more than 5 pages. Page 4 must exist, or the
    // write would lengthen the file rather than damage it.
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
    w.lines.clear();
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    EXPECT_TRUE(p.setAsidePath().empty());
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(w.lines.empty()) << w.lines.front();
    EXPECT_EQ(p.GetInt("Profile_current_level"), 8);
    EXPECT_EQ(p.GetString("Profile_score"), "1:100;2:200");
}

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
        // Bytes 24 to 27 of an SQLite file hold the change counter. A value other than the one
        // remembered makes SQLite drop its cached pages, without which the damage could stay
        // hidden behind the cache.
        f.seekp(24);
        f.write("\x7f\x7f\x7f\x7f", 4);
    }
    p.SetInt("Profile_current_level", 4);
    // The save succeeds although the old file is damaged, because the store moves that file away
    // and writes to a new one.
    EXPECT_TRUE(p.Save());
    ASSERT_FALSE(p.setAsidePath().empty());
    p.Close();
    Prefs again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.GetInt("Profile_current_level"), 4);
    // This key was not touched after the damage, so it shows that the fresh store got all the
    // values held in memory, not just the changed one.
    EXPECT_EQ(again.GetString("filler 399"), std::string(60, 'f'));
}

TEST_F(PrefsTest, ValuesOfAnotherKindReadAsWhatTheyHoldAndNullsAreSkipped) {
    {
        // The value column below has no declared type, so SQLite keeps each value as it was
        // written: '4' stays text and 4.0 stays a real.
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
                         // 2^63 - 1 as JavaScript writes it: past the 64-bit range.
                         "INSERT INTO prefs VALUES ('past 64 bits', 0, 9223372036854776000);"
                         "INSERT INTO prefs VALUES ('past 64 bits text', 0, '9223372036854776000');"
                         "INSERT INTO prefs VALUES ('far below', 0, '-1e300');"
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
    // A value that fits exactly is read without a word, even from text or a real. 4.5 is rounded
    // to 5, numbers out of range stop at INT_MAX or INT_MIN, and text that is no number gives the
    // default of -1; these cases warn.
    for (const Int& c : std::vector<Int>{{"text four", 4, false},
                                         {"real four", 4, false},
                                         {"real half", 5, true},
                                         {"huge", INT_MAX, true},
                                         {"past 64 bits", INT_MAX, true},
                                         {"past 64 bits text", INT_MAX, true},
                                         {"far below", INT_MIN, true},
                                         {"words", -1, true}}) {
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
    // The length of 6 is given because a plain literal would end at the zero byte and lose the
    // semicolon.
    EXPECT_EQ(p.GetString("score nul"), std::string("1:10\0;", 6));
}

// A child saves two keys that must always agree, over and over, until it is
// killed; whatever moment the kill lands on, the file holds a matching pair.
TEST_F(PrefsTest, AKilledSaveLeavesAllOldOrAllNewValues) {
    for (int round = 0; round < 5; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetEcho(false);
            Prefs p;
            // Leaves by _exit so that the child does not run the test program's own cleanup or go
            // on with its tests.
            if (!p.Open(file)) ::_exit(3);
            for (int i = 1;; ++i) {
                // All 22 keys get the same number in one save, so a file that mixes two saves
                // would show two different numbers.
                p.SetInt("Profile_current_level", i);
                p.SetString("Profile_score", std::to_string(i));
                for (int k = 0; k < 20; ++k) p.SetInt("filler" + std::to_string(k), i);
                p.Save();
            }
        }
        // Waits 40, 57, 74, 91 and 108 ms over the rounds, so that the kills land at different
        // points of a save. The file is carried from round to round.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + round * 17));
        ::kill(pid, SIGKILL);
        // The child is waited for before the store is opened, so that it is gone and its locks
        // with it.
        int status = 0;
        ::waitpid(pid, &status, 0);
        Prefs p;
        ASSERT_TRUE(p.Open(file));
        EXPECT_TRUE(p.setAsidePath().empty());
        int level = p.GetInt("Profile_current_level");
        // Level 0 means that no save was ever finished, and then there must be no score either.
        EXPECT_EQ(p.GetString("Profile_score"), level ? std::to_string(level) : "");
        for (int k = 0; k < 20; ++k) EXPECT_EQ(p.GetInt("filler" + std::to_string(k)), level);
    }
}

// The progress a player has before each case below.
void StoreProgress(const std::string& file) {
    // Closed again on return, so the caller can open the store as its first user. A failed ASSERT
    // leaves just this function, not the test that called it.
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    p.SetInt("Profile_current_level", 6);
    p.SetString("Profile_score", "1:1250;2:980");
    p.SetInt("FirstPass", 1);
    ASSERT_TRUE(p.Save());
}

struct Progress {
    int level;
    std::string score;
};

Progress StoredProgress(const std::string& file) {
    // Opens the store afresh to see what is in the file, not what a running Prefs remembers.
    // Callers close theirs first.
    Prefs p;
    EXPECT_TRUE(p.Open(file));
    EXPECT_TRUE(p.setAsidePath().empty());
    return {p.GetInt("Profile_current_level"), p.GetString("Profile_score")};
}

// Files moved aside in the store's folder.
int SetAsideFiles(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos) ++n;
    return n;
}

// Another program's connection to the store, holding a transaction open.
struct OtherProgram {
    sqlite3* db = nullptr;
    OtherProgram(const std::string& file, const char* begin) {
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, begin, nullptr, nullptr, nullptr), SQLITE_OK) << begin;
        // A write as well, so that IMMEDIATE holds its reserved lock for real.
        sqlite3_exec(db, "UPDATE prefs SET value = value WHERE key = 'FirstPass'", nullptr, nullptr,
                     nullptr);
    }
    // Rolls back rather than commits, so the other program frees its lock without changing the
    // store.
    void Release() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
    ~OtherProgram() { sqlite3_close(db); }
};

TEST_F(PrefsTest, AStoreAnotherProgramHoldsIsWaitedForAndNeverSetAside) {
    struct Case {
        const char* begin;
        bool readable;  // an exclusive lock keeps readers out as well
    };
    // An exclusive lock makes Open fail, so the values read as empty; an immediate lock lets it
    // read everything and blocks just the saves.
    for (const Case& c : std::vector<Case>{{"BEGIN EXCLUSIVE", false}, {"BEGIN IMMEDIATE", true}}) {
        SCOPED_TRACE(c.begin);
        fs::remove_all(dir);
        fs::create_directories(dir);
        StoreProgress(file);
        Warnings w;
        OtherProgram other(file, c.begin);
        Prefs p;
        // Keeps the test quick: in the exclusive case the whole wait has to run out before Open
        // gives up.
        p.SetOpenWait(50);
        EXPECT_EQ(p.Open(file), c.readable);
        EXPECT_TRUE(p.setAsidePath().empty());
        EXPECT_EQ(p.GetInt("Profile_current_level"), c.readable ? 6 : 0);
        p.SetInt("Profile_current_level", c.readable ? 7 : 2);
        if (c.readable) p.SetString("Profile_score", "1:1250;2:980;6:400");
        for (int save = 0; save < 8; ++save) EXPECT_FALSE(p.Save());
        EXPECT_FALSE(p.notice().empty());
        ASSERT_EQ(w.lines.size(), 1u) << "said once, however many saves wait";
        EXPECT_NE(w.lines[0].find("locked by another program"), std::string::npos) << w.lines[0];
        other.Release();
        // A store read whole writes as soon as the lock frees; one that could
        // not be read is never written by this run, so nothing of it is lost.
        EXPECT_EQ(p.Save(), c.readable);
        EXPECT_EQ(p.notice().empty(), c.readable);
        p.Close();
        EXPECT_EQ(SetAsideFiles(dir), 0);
        Progress stored = StoredProgress(file);
        // The 2 set by a run that could not read the store must not replace the stored 6; the 7
        // set by a run that had read it does get through.
        EXPECT_EQ(stored.level, c.readable ? 7 : 6);
        EXPECT_EQ(stored.score, c.readable ? "1:1250;2:980;6:400" : "1:1250;2:980");
    }
}

TEST_F(PrefsTest, TheSaveAtQuitWaitsForALockToFree) {
    StoreProgress(file);
    Prefs p;
    ASSERT_TRUE(p.Open(file));
    OtherProgram other(file, "BEGIN EXCLUSIVE");
    p.SetInt("Profile_current_level", 7);
    // Without a wait the save gives up while the lock is held and leaves the change pending for
    // the next one.
    EXPECT_FALSE(p.Save());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Release();
    });
    // The limit is far longer than the 100 ms the lock is held, so a slow machine does not fail
    // the test.
    EXPECT_TRUE(p.Save(10000));
    // Joined before `other` goes out of scope, since the thread uses its connection.
    release.join();
    p.Close();
    EXPECT_EQ(StoredProgress(file).level, 7);
}

TEST_F(PrefsTest, ASecondCopyOfTheGameReadsTheStoreAndNeverWritesIt) {
    StoreProgress(file);
    Warnings w;
    Prefs first;
    ASSERT_TRUE(first.Open(file));
    EXPECT_TRUE(first.notice().empty());
    Prefs second;
    EXPECT_TRUE(second.Open(file));
    EXPECT_EQ(second.GetInt("Profile_current_level"), 6);
    EXPECT_NE(second.notice().find("Another copy of the game"), std::string::npos);
    EXPECT_EQ(w.lines.size(), 1u);
    // The second plays on from the first's progress; what it does is not kept.
    second.SetInt("Profile_current_level", 1);
    second.SetString("Profile_score", "");
    // A save by the second copy reports failure, so the caller can tell that its changes are not
    // kept.
    EXPECT_FALSE(second.Save());
    first.SetInt("Profile_current_level", 7);
    EXPECT_TRUE(first.Save());
    second.Close();
    // Saves again after the second copy has closed: that Close must not take away the first copy's
    // hold on the store.
    EXPECT_TRUE(first.Save());
    first.Close();
    Prefs third;
    ASSERT_TRUE(third.Open(file));
    EXPECT_TRUE(third.notice().empty()) << "the store is free again once the first has gone";
    EXPECT_EQ(third.GetInt("Profile_current_level"), 7);
    EXPECT_EQ(third.GetString("Profile_score"), "1:1250;2:980");
}

void Sql(const std::string& file, const char* sql) {
    // A connection of its own, beside Prefs, so it is used while no Prefs has the file open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(PrefsTest, AStoreThatStopsTakingSavesIsCarriedIntoAFreshOne) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    // Each case leaves the values readable but makes writing fail, so the trouble shows at the
    // first save and not in Open.
    const std::vector<Case> cases{
        {"a header that reads as a newer file format",
         [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             // Byte 18 is the format version needed for writing. A number higher than SQLite knows
             // makes the file read-only, while byte 19, the version needed for reading, stays
             // valid.
             f.seekp(18);
             f.put('\xfe');
         }},
        {"prefs a view",
         [&] {
             // SELECT works on a view as on a table, but SQLite refuses an INSERT into a view that
             // has no INSTEAD OF trigger.
             Sql(file, "ALTER TABLE prefs RENAME TO kept; CREATE VIEW prefs AS SELECT * FROM kept");
         }},
        {"a trigger that refuses inserts",
         [&] {
             Sql(file,
                 "CREATE TRIGGER refuse BEFORE INSERT ON prefs "
                 "BEGIN SELECT RAISE(ABORT, 'no more rows'); END");
         }},
        {"no kind column", [&] { Sql(file, "ALTER TABLE prefs DROP COLUMN kind"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        StoreProgress(file);
        c.spoil();
        Warnings w;
        {
            Prefs p;
            ASSERT_TRUE(p.Open(file));
            EXPECT_EQ(p.GetInt("Profile_current_level"), 6);
            p.SetInt("Profile_current_level", 7);
            p.SetString("Profile_score", "1:1250;2:980;6:400");
            // The refusal is handled inside this one call: the old file is set aside, the values
            // go to a new store and the caller sees success.
            EXPECT_TRUE(p.Save());
            ASSERT_FALSE(p.setAsidePath().empty());
            EXPECT_TRUE(fs::exists(p.setAsidePath()));
            for (int save = 0; save < 8; ++save) {
                // Ends at 8 + 7 = 15. These saves go to the fresh store, so they must cause no
                // second move and no second warning.
                p.SetInt("Profile_current_level", 8 + save);
                EXPECT_TRUE(p.Save());
            }
            EXPECT_TRUE(p.notice().empty());
        }
        ASSERT_EQ(w.lines.size(), 1u) << w.lines.back();
        EXPECT_NE(w.lines[0].find("does not take saves"), std::string::npos) << w.lines[0];
        Progress stored = StoredProgress(file);
        EXPECT_EQ(stored.level, 15);
        EXPECT_EQ(stored.score, "1:1250;2:980;6:400");
        Prefs again;
        ASSERT_TRUE(again.Open(file));
        // Not set by this run, so it can have come just from the old file by way of memory.
        EXPECT_EQ(again.GetInt("FirstPass"), 1);
    }
}

// Runs `body` in a child process (so that limits and user ids it sets stay
// there); its failures are reported by its output and its exit code.
void InChild(const std::function<void()>& body) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // An ASSERT that fails in the body returns from the body alone; the failure still reaches
        // the parent through the exit code.
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WIFEXITED is tested first, since the exit status means nothing for a child that was ended by
    // a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
}

TEST_F(PrefsTest, ASaveThatMayWorkLaterIsKeptAndTheProblemSaidOnce) {
    struct Case {
        const char* name;
        const char* says;
        std::function<void()> block;    // in the child, before the saves
        std::function<void()> unblock;  // in the child, once they failed
    };
    const fs::path folder = dir;
    const std::vector<Case> cases{
        {"the file may grow no further", "not being saved",
         [] {
             ::signal(SIGXFSZ, SIG_IGN);
             // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
             // the child.
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             // Lowers just the soft limit. The hard one stays, so the unblock step can raise the
             // soft limit back to it without special rights.
             limit.rlim_cur = 1024;
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         [] {
             rlimit limit{};
             ::getrlimit(RLIMIT_FSIZE, &limit);
             limit.rlim_cur = limit.rlim_max;
             ::setrlimit(RLIMIT_FSIZE, &limit);
         }},
        {"a folder that cannot be written", "the folder cannot be written",
         [folder] {
             // The super-user writes anywhere: the child plays a plain user.
             if (::geteuid() == 0) {
                 // The folder is handed over first, because only its owner or the super-user may
                 // change its permissions later. The group is set before the user, as a plain user
                 // may no longer change it.
                 ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
                 ASSERT_EQ(::setgid(65534), 0);
                 ASSERT_EQ(::setuid(65534), 0);
             }
             // Replaces the permissions with read and enter alone: no file can be created in the
             // folder, though the database file itself stays writable.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::others_read |
                                         fs::perms::group_exec | fs::perms::others_exec);
         },
         [folder] { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        StoreProgress(file);
        // The child may go on as another user, who needs access to the database and to the lock
        // file beside it.
        for (const std::string& f : {file, file + ".lock"})
            fs::permissions(f, fs::perms::all, fs::perm_options::add);
        InChild([&] {
            Warnings w;
            Prefs p;
            ASSERT_TRUE(p.Open(file));
            // Blocked after Open, so the store has been read whole and just the saves meet the
            // problem.
            c.block();
            p.SetInt("Profile_current_level", 7);
            p.SetString("Profile_score", "1:1250;2:980;6:400");
            for (int save = 0; save < 8; ++save) EXPECT_FALSE(p.Save());
            EXPECT_NE(p.notice().find(c.says), std::string::npos) << p.notice();
            EXPECT_EQ(w.lines.size(), 1u) << "said once";
            // The trouble lies around the file, not in it, so the file must stay where it is.
            EXPECT_TRUE(p.setAsidePath().empty());
            c.unblock();
            // The same Prefs still holds the changes of the eight failed saves and writes them
            // once it can.
            EXPECT_TRUE(p.Save());
            EXPECT_TRUE(p.notice().empty());
            p.Close();
            Progress stored = StoredProgress(file);
            EXPECT_EQ(stored.level, 7);
            EXPECT_EQ(stored.score, "1:1250;2:980;6:400");
        });
        EXPECT_EQ(SetAsideFiles(dir), 0);
    }
}

TEST_F(PrefsTest, TheDataFolderFollowsTheFlagThenTheEnvironment) {
    std::string flag = (dir / "from-flag").string();
    EXPECT_EQ(DataDir::Resolve(flag), flag);
    // Resolve has also created the folder, which did not exist before.
    EXPECT_TRUE(fs::is_directory(flag));
    std::string env = (dir / "from-env").string();
    ::setenv("MATCH3_DATA_DIR", env.c_str(), 1);
    EXPECT_EQ(DataDir::Resolve(), env);
    // With both given, the flag wins. The variable is removed afterwards so that later tests in
    // this process do not see it.
    EXPECT_EQ(DataDir::Resolve(flag), flag);
    ::unsetenv("MATCH3_DATA_DIR");
}

}  // namespace

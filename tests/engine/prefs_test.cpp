#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/DataDir.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("match3-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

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

// A child saves two keys that must always agree, over and over, until it is
// killed; whatever moment the kill lands on, the file holds a matching pair.
TEST_F(PrefsTest, AKilledSaveLeavesAllOldOrAllNewValues) {
    for (int round = 0; round < 5; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetEcho(false);
            Prefs p;
            if (!p.Open(file)) ::_exit(3);
            for (int i = 1;; ++i) {
                p.SetInt("Profile_current_level", i);
                p.SetString("Profile_score", std::to_string(i));
                for (int k = 0; k < 20; ++k) p.SetInt("filler" + std::to_string(k), i);
                p.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + round * 17));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        Prefs p;
        ASSERT_TRUE(p.Open(file));
        EXPECT_TRUE(p.setAsidePath().empty());
        int level = p.GetInt("Profile_current_level");
        EXPECT_EQ(p.GetString("Profile_score"), level ? std::to_string(level) : "");
        for (int k = 0; k < 20; ++k) EXPECT_EQ(p.GetInt("filler" + std::to_string(k)), level);
    }
}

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

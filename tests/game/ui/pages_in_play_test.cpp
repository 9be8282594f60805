// The shipped pages with the game's own flows: the session waits for panel
// clips between pages, so these runs show that no flow stalls on them and that
// every page it asks for is the one on screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Level.h"
#include "content/AudioAssistant.h"
#include "debug/DebugPanel.h"
#include "debug/DebugPanelContent.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/audio/SoundManifest.h"
#include "engine/input/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/TestWorld.h"
#include "map/ProfileAssistant.h"
#include "ui/CPanel.h"
#include "ui/InterfaceContent.h"
#include "ui/ScoreBar.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

namespace {

// The real interface on a headless game.
class PlayWorld {
  public:
    // The static state goes back to a known start before anything is built, because page handlers,
    // stored scores and the panel animation count are shared by all worlds in the process. A
    // leftover animation count, for one, would keep Settled from ever being true.
    PlayWorld() {
        engine::Log::SetEcho(false);
        engine::Application::Reset();
        engine::Prefs::Shared().Close();
        engine::Prefs::Shared().DeleteAll();
        // The recorder added below captures this, so the handlers of an earlier world must be off
        // the list before a page is shown again.
        UIAssistant::onShowPage.Reset();
        UIAssistant::onScreenResize.Reset();
        ScoreBar::onStarGet.Reset();
        CPanel::uiAnimation = 0;
        BuildDebugPanel(w.scene)->Unlock();
        engine::GameObject* cameraObject = w.scene.CreateObject("GameCamera");
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<GameCamera>();
        profiles = w.scene.CreateObject("ProfileAssistant")->AddComponent<ProfileAssistant>();
        engine::SoundManifest manifest;
        manifest.tracks = {{"Map", "map.wav"}, {"Field", "field.wav"}};
        AudioAssistant::Create(w.scene, manifest);
        std::vector<LoadProblem> problems;
        ui = BuildInterface(w.scene, TestWorld::AssetPath("pages.json"), problems);
        EXPECT_TRUE(problems.empty());
        // Added before the first step, so that the opening LevelList page is already in the record
        // the first test compares.
        UIAssistant::onShowPage += [this](const std::string& page) { pages.push_back(page); };
        w.Step();
    }
    // Log echo, which the constructor turned off, comes back on here for the tests that follow.
    ~PlayWorld() {
        engine::Application::Reset();
        engine::Prefs::Shared().DeleteAll();
        engine::Log::SetEcho(true);
    }

    // A board, then the session on it, as the level start does after building it.
    void Play(int level = 1) {
        w.Board({"pgbyo",  //
                 "BYOPR",  //
                 "YOPBG",  //
                 "RRGRB"});
        w.level->level = level;
        // Low, evenly spaced thresholds let a test choose a star count by writing the score: 250
        // lies between the second and the third.
        w.level->firstStarScore = 100;
        w.level->secondStarScore = 200;
        w.level->thirdStarScore = 300;
        // The registry is left holding just this level, under the number it is played as.
        Level::all.clear();
        Level::all[level] = w.level;
        w.session->eventCount += 1;
        w.session->StartSession();
    }
    // The condition is tested before each step and once more after the loop, so a state reached by
    // the very last step still counts. Time is counted in w.dt, not in scaled game time, so the
    // wait also runs out while the game is paused.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += w.dt) {
            if (done()) return true;
            w.Step();
        }
        return done();
    }
    // The page is the current one and its clips have finished.
    bool Settled(const std::string& page) const {
        return ui->GetCurrentPage() == page && CPanel::uiAnimation == 0;
    }
    engine::GameObject* Find(const std::string& path) const { return ui->gameObject()->Find(path); }
    // A missing path is a fatal failure, but it ends only this helper: the calling test goes on to
    // its next line.
    void Click(const std::string& path) {
        engine::GameObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::Button>()->Click();
    }
    void Command(const std::string& name) {
        auto it = DebugPanel::buttons.find(name);
        ASSERT_NE(it, DebugPanel::buttons.end()) << name;
        it->second->Click();
    }

    TestWorld w;
    ProfileAssistant* profiles = nullptr;
    UIAssistant* ui = nullptr;
    // Page names in the order they were shown. Tests clear the list to look at one flow alone.
    std::vector<std::string> pages;
};

TEST(PagesInPlay, AWonLevelRunsThroughTheRealPagesAndHomeGoesBackToTheMap) {
    PlayWorld p;
    p.Play();
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Field"); }, 2));
    EXPECT_TRUE(p.Find("Field/Portrait/Layout/TopBar")->activeInHierarchy());

    p.Command("Complete the level");
    // A first win is a new best.
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("YouWinBestScore"); }, 30));
    // Field stands here twice because the target page comes up over the start of the level and
    // then gives way to the board again.
    EXPECT_EQ(p.pages, (std::vector<std::string>{"LevelList", "Field", "TargetIsReached", "Field",
                                                 "YouWinBestScore"}));
    EXPECT_TRUE(p.Find("Field")->activeSelf()) << "the bars stay under the dimmed result";
    // The score counts up to the game's.
    auto* score = p.Find("YouWinBestScore/Window/Score/Text")->GetComponent<engine::Text>();
    // This has to be read as soon as the page settles, while the count is still under way; the
    // next line then waits for it to end.
    EXPECT_LT(std::stoi(score->text), p.w.session->score);
    EXPECT_TRUE(p.StepUntil([&] { return score->text == std::to_string(p.w.session->score); }, 2));

    p.pages.clear();
    p.Click("YouWinBestScore/Window/HomeButton");
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("LevelList"); }, 10));
    // The board under the result goes before the loading page.
    EXPECT_EQ(p.pages, (std::vector<std::string>{"Field", "Loading", "LevelList"}));
    EXPECT_TRUE(p.Find("LevelList/TopBar/ExitButton")->activeInHierarchy());
}

// The score is written directly and the stars are left to the bar, so the test has to wait until
// the shown value has passed 200. The 250 points never reach 300, so the third notch stays dark.
TEST(PagesInPlay, TheBarEarnsTheStarsOnTheFieldPage) {
    PlayWorld p;
    p.Play();
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Field"); }, 2));
    p.w.session->score = 250;
    ASSERT_TRUE(p.StepUntil([&] { return p.w.session->stars == 2; }, 3));
    auto* star2 = p.Find("Field/Portrait/Layout/TopBar/Score/ScoreBar/Notch2/Star")
                      ->GetComponent<engine::Image>();
    auto* star3 = p.Find("Field/Portrait/Layout/TopBar/Score/ScoreBar/Notch3/Star")
                      ->GetComponent<engine::Image>();
    EXPECT_TRUE(star2->enabled());
    EXPECT_FALSE(star3->enabled());
}

// The pause page is reached in two ways, first by the application being paused and then by the
// button on the bar. Resuming must bring the time scale back to 1 before the second way is tried.
TEST(PagesInPlay, PausingStopsTheGameAndTheQuitButtonLeavesFromThePausePage) {
    PlayWorld p;
    p.Play();
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Field"); }, 2));
    engine::Application::SetPaused(true);
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Pause"); }, 2));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    p.Click("Pause/Window/ResumeButton");
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Field"); }, 2));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

    p.Click("Field/Portrait/Layout/TopBar/PauseButton");
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Pause"); }, 2));
    // Cleared after the pause page has settled, so the list holds only what the Home button sets
    // off.
    p.pages.clear();
    p.Click("Pause/Window/HomeButton");
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("LevelList"); }, 10));
    EXPECT_EQ(p.pages, (std::vector<std::string>{"Field", "Loading", "LevelList"}));
    EXPECT_FALSE(p.w.session->isPlaying);
}

TEST(PagesInPlay, RestartGoesStraightBackToTheSameLevelsBoard) {
    PlayWorld p;
    p.Play(1);
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Field"); }, 2));
    p.Click("Field/Portrait/Layout/TopBar/PauseButton");
    ASSERT_TRUE(p.StepUntil([&] { return p.Settled("Pause"); }, 2));
    p.pages.clear();
    // A marker: its fall to 0 proves that the restart has begun. Without it, the old session,
    // still playing, could satisfy the second wait as soon as the Field page was back.
    p.w.session->score = 70;
    p.Click("Pause/Window/RestartButton");
    ASSERT_TRUE(p.StepUntil([&] { return p.w.session->score == 0; }, 1));
    ASSERT_TRUE(p.StepUntil([&] { return p.w.session->isPlaying && p.Settled("Field"); }, 10));
    // Neither Loading nor LevelList may come between, unlike on the way home.
    EXPECT_EQ(p.pages, std::vector<std::string>{"Field"});
    auto* level = p.Find("Field/Portrait/Layout/TopBar/Score/Level/Text");
    if (level) {
        EXPECT_EQ(level->GetComponent<engine::Text>()->text, "Level 1");
    }
}

}  // namespace

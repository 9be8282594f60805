/*
 * Builds the real interface from the shipped page file and checks it as a player would meet it,
 * then tests the page file loader on small texts of its own. In the first half, recorders take the
 * place of the session, map and sound objects, so a click or key press can be followed to the
 * operation it calls. Show switches the page and waits for its clips, and has to come before a
 * page's buttons are used. In the second half, each test writes a temporary file, loads it against
 * two known panels and looks at the pages and the reported problems.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ui/UiScene.h"
#include "session/SessionAssistant.h"
#include "ui/InterfaceContent.h"
#include "ui/PageFile.h"

namespace {

std::string PagesPath() {
    return std::string(MATCH3_SOURCE_DIR) + "/assets/pages.json";
}

// Stands in for the managers the buttons talk to, and notes what they were asked.
class Recorder : public engine::ComponentOf<Recorder> {
  public:
    std::vector<std::string> calls;
    // Accepts every operation and drops its argument, so the tests see the names and their order
    // but not the values passed.
    bool Invoke(std::string_view operation, const std::any&) override {
        calls.emplace_back(operation);
        return true;
    }
};

class InterfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Shared().Close();
        // Clears the stored settings before the interface is built, so that a volume saved earlier
        // cannot reach the sliders.
        engine::Prefs::Shared().DeleteAll();
        w.scene.Destroy(w.root);  // the built interface brings its own assistant
        // Lets the old root go before the new interface is built. After this w.root and w.ui must
        // not be used; the fixture's own ui takes their place.
        w.Step();
        session = w.scene.CreateObject("SessionAssistant")->AddComponent<Recorder>();
        map = w.scene.CreateObject("LevelMap")->AddComponent<Recorder>();
        ui = BuildInterface(w.scene, PagesPath(), problems);
        w.Step();
    }
    void TearDown() override { engine::Prefs::Shared().DeleteAll(); }

    // Shows a page and lets its clips finish.
    void Show(const std::string& page) {
        ui->ShowPage(page);
        w.StepSeconds(0.6f);
        // An ASSERT leaves only this helper, not the test that called it, so a test goes on after
        // a failed Show.
        ASSERT_EQ(CPanel::uiAnimation, 0);
        ASSERT_EQ(ui->GetCurrentPage(), page);
    }
    bool Active(const std::string& path) const {
        engine::GameObject* o = ui->gameObject()->Find(path);
        // Asks for the whole chain of parents, so an object that is switched on under a hidden
        // panel does not count. A path that leads nowhere counts as inactive too.
        return o && o->activeInHierarchy();
    }
    engine::Button* ButtonAt(const std::string& path) const {
        engine::GameObject* o = ui->gameObject()->Find(path);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    void PressBack() {
        engine::Input::BeginFrame();
        engine::Input::OnKey(engine::KeyCode::Escape, true);
        // Updates the scene directly because Step would call BeginFrame again, between the key
        // event and the frame that should see it.
        w.scene.Update(w.dt);
        engine::Input::BeginFrame();
        engine::Input::OnKey(engine::KeyCode::Escape, false);
        w.scene.Update(w.dt);
        w.StepSeconds(0.6f);
    }

    UiScene w;
    Recorder* session = nullptr;
    Recorder* map = nullptr;
    UIAssistant* ui = nullptr;
    std::vector<LoadProblem> problems;
};

TEST_F(InterfaceTest, EveryPageTheGameShowsIsThereAndShowsItsPanels) {
    // A problem in the shipped file fails the test by itself, even if the pages still load.
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
    EXPECT_EQ(UIAssistant::main, ui);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");
    EXPECT_EQ(ui->panels.size(), InterfacePanelNames().size());

    const char* names[] = {"Loading",         "LevelList", "LevelSelectedPopup", "Field",  "Pause",
                           "TargetIsReached", "YouWin",    "YouWinBestScore",    "YouLose"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto it = std::find_if(ui->pages.begin(), ui->pages.end(),
                               [&](const UIAssistant::Page& p) { return p.name == name; });
        ASSERT_NE(it, ui->pages.end());
        EXPECT_FALSE(it->panels.empty());
        UIAssistant::Page page = *it;
        Show(name);
        for (const auto& panel : ui->panels) {
            bool listed =
                std::find(page.panels.begin(), page.panels.end(), panel) != page.panels.end();
            bool kept = std::find(page.ignoring_panels.begin(), page.ignoring_panels.end(),
                                  panel) != page.ignoring_panels.end();
            // A page leaves its ignored panels as they were, so their state depends on the page
            // shown before and cannot be judged here.
            if (kept) continue;
            EXPECT_EQ(panel->gameObject()->activeSelf(), listed) << panel->gameObject()->name;
        }
    }
}

TEST_F(InterfaceTest, MusicAndTimeScaleOfTheShippedPages) {
    struct Case {
        const char* page;
        const char* soundtrack;
        float timeScale;
    };
    // Pause is the one page here that stops time. The others set the scale to 1, so leaving Pause
    // for one of them starts the game again.
    const Case cases[] = {{"LevelList", "Map", 1}, {"LevelSelectedPopup", "Map", 1},
                          {"Loading", "-", 1},     {"Field", "Field", 1},
                          {"Pause", "-", 0},       {"TargetIsReached", "-", 1},
                          {"YouWin", "-", 1},      {"YouWinBestScore", "-", 1},
                          {"YouLose", "-", 1}};
    for (const Case& c : cases) {
        auto it = std::find_if(ui->pages.begin(), ui->pages.end(),
                               [&](const UIAssistant::Page& p) { return p.name == c.page; });
        ASSERT_NE(it, ui->pages.end()) << c.page;
        EXPECT_EQ(it->soundtrack, c.soundtrack) << c.page;
        EXPECT_TRUE(it->setTimeScale) << c.page;
        EXPECT_FLOAT_EQ(it->timeScale, c.timeScale) << c.page;
    }
}

TEST_F(InterfaceTest, ButtonsCallTheGamesEntryPointsByName) {
    struct Click {
        const char* page;
        const char* button;
        // Chooses the recorder that must receive the call: the session if true, the map if false.
        bool toSession;
        const char* operation;
    };
    const Click clicks[] = {
        {"Pause", "Pause/Window/HomeButton", true, "Quit"},
        {"Pause", "Pause/Window/RestartButton", true, "RestartLevel"},
        {"YouWin", "YouWin/Window/NextButton", true, "PlayNextLevel"},
        {"YouWin", "YouWin/Window/RestartButton", true, "RestartLevel"},
        {"YouWin", "YouWin/Window/HomeButton", true, "Quit"},
        {"YouWinBestScore", "YouWinBestScore/Window/NextButton", true, "PlayNextLevel"},
        {"YouLose", "YouLose/Window/RetryButton", true, "RestartLevel"},
        {"YouLose", "YouLose/Window/HomeButton", true, "Quit"},
        {"LevelList", "LevelList/TopBar/ExitButton", false, "onBackBtnClick"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.button);
        Show(c.page);
        Recorder* r = c.toSession ? session : map;
        // Cleared after Show, so that a call made while the page opened is not taken for the
        // button's.
        r->calls.clear();
        engine::Button* b = ButtonAt(c.button);
        ASSERT_NE(b, nullptr);
        b->Click();
        // Compares the whole list, so a button that calls its operation twice fails as well.
        EXPECT_EQ(r->calls, std::vector<std::string>{c.operation});
    }
}

TEST_F(InterfaceTest, ButtonsThatChangePagesAndTheLevelStart) {
    Show("LevelSelectedPopup");
    engine::GameObject* start = ui->gameObject()->Find("LevelSelectedPopup/Window/StartButton");
    ASSERT_NE(start, nullptr);
    // The recorder sits on the button's own object, because the start button sends OnClick to
    // itself and not to the session.
    auto* onStart = start->AddComponent<Recorder>();
    start->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(onStart->calls, std::vector<std::string>{"OnClick"});

    ButtonAt("LevelSelectedPopup/Window/CloseButton")->Click();
    w.StepSeconds(0.6f);
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");

    Show("Field");
    ButtonAt("Field/Portrait/Layout/TopBar/PauseButton")->Click();
    w.StepSeconds(0.6f);
    EXPECT_EQ(ui->GetCurrentPage(), "Pause");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(
        Active("Field/Portrait/Layout/TopBar"));  // the board's bars stay under the pause window
    ButtonAt("Pause/Window/ResumeButton")->Click();
    w.StepSeconds(0.6f);
    EXPECT_EQ(ui->GetCurrentPage(), "Field");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(InterfaceTest, TheBackKeyPausesResumesAndLeaves) {
    Show("Field");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "Pause");
    PressBack();  // both the pause window's and the bar's back buttons see it
    // One press must cause one change of page. If the bar's button acted on it too, the game would
    // be paused again at once.
    EXPECT_EQ(ui->GetCurrentPage(), "Field");

    // The popup closes on the back key.
    Show("LevelSelectedPopup");
    PressBack();
    EXPECT_EQ(ui->GetCurrentPage(), "LevelList");

    Show("YouLose");
    session->calls.clear();
    PressBack();
    EXPECT_EQ(session->calls, std::vector<std::string>{"Quit"});
}

TEST_F(InterfaceTest, TheExitButtonShowsOnlyOnTheMap) {
    EXPECT_TRUE(Active("LevelList/TopBar/ExitButton"));
    Show("LevelSelectedPopup");
    Show("LevelList");
    EXPECT_TRUE(Active("LevelList/TopBar/ExitButton"));
    engine::GameObject* confirm = ui->gameObject()->Find("ExitConfirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->activeSelf());  // the map opens it
    confirm->SetActive(true);
    map->calls.clear();
    // The recorder only notes the call and does not close the window, so the second button can
    // still be clicked.
    ButtonAt("ExitConfirm/Window/StayButton")->Click();
    ButtonAt("ExitConfirm/Window/QuitButton")->Click();
    EXPECT_EQ(map->calls,
              (std::vector<std::string>{"exitConfirmPlayClicked", "exitConfirmExitClicked"}));
}

TEST_F(InterfaceTest, TheVolumeSlidersAndTheMuteButtonTalkToTheSound) {
    // Made after the interface was built, so the sliders and the button have to find the sound
    // object when they are used, not when they are made.
    auto* audio = w.scene.CreateObject("AudioAssistant")->AddComponent<Recorder>();
    // Stored before the Pause page opens, since the slider takes its value from the store by the
    // time the page is shown.
    engine::Prefs::Shared().SetFloat("Music Volume", 0.3f);
    Show("Field");
    Show("Pause");
    auto* music =
        ui->gameObject()->Find("Pause/Window/MusicSlider")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(music->value(), 0.3f);  // from the store
    // Drops whatever was recorded while the page opened, leaving only the three actions below.
    audio->calls.clear();
    music->setValue(0.8f);
    ui->gameObject()
        ->Find("Pause/Window/SoundSlider")
        ->GetComponent<engine::Slider>()
        ->setValue(0.1f);
    ButtonAt("Pause/Window/MuteButton")->Click();
    EXPECT_EQ(audio->calls,
              (std::vector<std::string>{"ChangeMusicVolume", "ChangeSFXVolume", "MuteButton"}));
}

TEST_F(InterfaceTest, TheFieldAreaLiesBetweenTheBars) {
    Show("Field");
    auto bottomOf = [&](const std::string& path) {
        // Returns the corners of the rectangle on a 720 by 1280 screen. The checks below use index
        // 0 for the lower left and index 2 for the upper right.
        return engine::RectTransform::ScreenCorners(ui->gameObject()->Find(path), {720, 1280});
    };
    auto area = bottomOf("Field/Portrait/Layout/FieldArea");
    auto top = bottomOf("Field/Portrait/Layout/TopBar");
    auto bottom = bottomOf("Field/Portrait/Layout/BottomBar");
    EXPECT_LE(area[2].y, top[0].y);     // area's top edge under the top bar
    EXPECT_GE(area[0].y, bottom[2].y);  // its bottom edge above the bottom bar
    // The bars may take up some of the height, but the board must keep more than 700 of the 1280
    // and nearly the full width.
    EXPECT_GT(area[2].y - area[0].y, 700);
    EXPECT_GT(area[2].x - area[0].x, 650);
}

// --- The page file

class PageFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time from sharing a
        // file.
        file = std::filesystem::temp_directory_path() /
               ("pages_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        a = w.Panel("A");
        b = w.Panel("B");
    }
    void TearDown() override { std::filesystem::remove(file); }
    bool Load(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the loader opens the file.
        std::ofstream(file) << text;
        // Each load starts from empty lists, so a test may call this repeatedly and see only the
        // last result.
        pages.clear();
        problems.clear();
        return LoadPageList(file.string(), {a, b}, pages, problems);
    }
    std::set<std::string> Fields() const {
        // A set, so neither the order of the problems nor a repeated field matters to the
        // comparison.
        std::set<std::string> out;
        for (const auto& p : problems) out.insert(p.field);
        return out;
    }
    UiScene w;
    CPanel* a = nullptr;
    CPanel* b = nullptr;
    std::filesystem::path file;
    std::vector<UIAssistant::Page> pages;
    std::vector<LoadProblem> problems;
};

TEST_F(PageFileTest, AFullPageAndTheDefaultsOfAShortOne) {
    ASSERT_TRUE(Load(R"({"pages": [
        {"name": "P", "panels": ["A", "B"], "ignoring_panels": ["B"], "soundtrack": "Map",
         "default_page": true, "setTimeScale": false, "timeScale": 0},
        {"name": "Q"}]})"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].panels.size(), 2u);
    EXPECT_EQ(pages[0].ignoring_panels.front().get(), b);
    EXPECT_EQ(pages[0].soundtrack, "Map");
    EXPECT_TRUE(pages[0].default_page);
    EXPECT_FALSE(pages[0].setTimeScale);
    EXPECT_FLOAT_EQ(pages[0].timeScale, 0);
    // The second page gives only its name, so these four values are the loader's defaults.
    EXPECT_EQ(pages[1].soundtrack, "-");
    EXPECT_FALSE(pages[1].default_page);
    EXPECT_TRUE(pages[1].setTimeScale);
    EXPECT_FLOAT_EQ(pages[1].timeScale, 1);
}

TEST_F(PageFileTest, ProblemsAreReportedWithTheirFieldAndTheRestStillLoads) {
    EXPECT_FALSE(Load(R"({"pages": [
        {"name": "P", "panels": ["A", "Nope", 3]},
        {"panels": ["A"]},
        {"name": "P"},
        {"name": "R", "timeScale": -1, "colour": "red"}]})"));
    EXPECT_EQ(Fields(),
              (std::set<std::string>{"pages[0].panels[1]", "pages[0].panels[2]", "pages[1].name",
                                     "pages[2].name", "pages[3].timeScale", "pages[3].colour"}));
    // The page without a name and the second "P" are dropped. The page with the bad time scale and
    // the unknown key stays, so pages[1] here is entry 3 of the file, with the scale back at 1.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].panels.size(), 1u);  // only "A"
    EXPECT_EQ(pages[1].name, "R");
    EXPECT_FLOAT_EQ(pages[1].timeScale, 1);
    for (const auto& p : problems) EXPECT_EQ(p.path, file.string());
}

TEST_F(PageFileTest, AFileThatIsNotAPageListLoadsNothing) {
    EXPECT_FALSE(Load("{ not json"));
    EXPECT_FALSE(problems.empty());
    EXPECT_FALSE(Load(R"({"pages": 3})"));
    EXPECT_EQ(Fields(), std::set<std::string>{"pages"});
    EXPECT_TRUE(pages.empty());
    // The next call goes past the helper, so the problems of the last load must be cleared by hand
    // or they would satisfy the final check.
    problems.clear();
    // Load would create the file it is given, so a missing one can only be tried by calling the
    // loader directly.
    EXPECT_FALSE(LoadPageList((file.string() + ".missing"), {a}, pages, problems));
    EXPECT_FALSE(problems.empty());
}

}  // namespace

/*
 * Checks how the assistant switches pages by showing and hiding panels, and what depends on a
 * switch: time scale, soundtrack and events. A page request is accepted when no panel is
 * animating; the static counter CPanel::uiAnimation tells this, so most tests step the scene until
 * it is back at zero before asking for another page. The fixture builds panels and pages but does
 * not start the scene, which lets each test adjust them first. Small tests for the back key and
 * the start-screen operations follow at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AudioAssistant.h"
#include "content/ProjectParameters.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/audio/SoundManifest.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/ui/UiScene.h"
#include "ui/AndroidBackButton.h"
#include "ui/btnPlay.h"

namespace {

// Looks at the panel's own switch, not at its parents. A panel that is still playing its hide clip
// counts as shown.
bool Shown(CPanel* p) {
    return p->gameObject()->activeSelf();
}

// Three panels: A without clips, B with a 0.25 s show and hide, C with a 0.5 s
// show only; pages "PA", "PB", "PC" show one each, "PAB" shows A and B.
class PagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        a = w.Panel("A");
        b = w.Panel("B", 0.25f, 0.25f);
        c = w.Panel("C", 0.5f, 0);
        // The order matters: tests reach these pages by index, with 0 for PA, 1 for PB, 2 for PC
        // and 3 for PAB.
        w.Page("PA", {"A"}).default_page = true;
        w.Page("PB", {"B"});
        w.Page("PC", {"C"});
        w.Page("PAB", {"A", "B"});
        w.ui->onShowPage += [this](const std::string& page) { shownPages.push_back(page); };
    }
    UiScene w;
    CPanel* a = nullptr;
    CPanel* b = nullptr;
    CPanel* c = nullptr;
    std::vector<std::string> shownPages;
};

TEST_F(PagesTest, TheDefaultPageShowsAtStartWithoutClips) {
    w.Start();
    EXPECT_EQ(w.ui->GetCurrentPage(), "PA");
    EXPECT_EQ(w.ui->panels.size(), 3u);
    EXPECT_TRUE(Shown(a));
    EXPECT_FALSE(Shown(b));
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_EQ(shownPages, std::vector<std::string>{"PA"});
}

TEST_F(PagesTest, TheSamePageTwiceDoesNothing) {
    w.Start();
    w.ui->ShowPage("PB");
    w.StepSeconds(0.5f);
    ASSERT_EQ(CPanel::uiAnimation, 0);
    // A value that no page sets. Showing PB for real would put the scale back to 1, so an
    // unchanged 0.5 proves that the request was ignored.
    engine::Time::setTimeScale(0.5f);
    shownPages.clear();
    b->gameObject()->SetActive(false);  // so that a second show would be visible

    w.ui->ShowPage("PB");
    EXPECT_FALSE(Shown(b));
    EXPECT_TRUE(shownPages.empty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // Had the repeated request counted as a switch, the previous page would now be PB itself.
    EXPECT_EQ(w.ui->previousPage, "PA");
}

TEST_F(PagesTest, ARequestWhileAPanelAnimatesIsDroppedNotQueued) {
    w.Start();
    w.ui->ShowPage("PB");
    EXPECT_EQ(CPanel::uiAnimation, 1);
    w.ui->ShowPage("PC");  // same frame: dropped
    EXPECT_EQ(w.ui->GetCurrentPage(), "PB");
    // Five frames are about 0.08 s, well inside B's 0.25 s show clip.
    w.Step(5);
    w.ui->ShowPage("PC");  // still animating
    EXPECT_EQ(w.ui->GetCurrentPage(), "PB");
    EXPECT_FALSE(Shown(c));

    w.StepSeconds(0.25f);
    ASSERT_EQ(CPanel::uiAnimation, 0);
    EXPECT_EQ(w.ui->GetCurrentPage(), "PB");  // nothing was kept for later
    w.ui->ShowPage("PC");
    EXPECT_EQ(w.ui->GetCurrentPage(), "PC");
    EXPECT_EQ(w.ui->previousPage, "PB");
}

TEST_F(PagesTest, ClipsRunOnRealTimeAtMostTheMaximumFramePerFrame) {
    w.Start();
    // With game time stopped, a clip can only move if it runs on real time.
    engine::Time::setTimeScale(0);
    w.ui->pages[2].setTimeScale = false;  // "PC" leaves the time scale at 0
    w.ui->ShowPage("PC");                 // 0.5 s show clip
    // 0.45 s is just short of the 0.5 s clip; the next 0.1 s carries it past the end.
    w.StepSeconds(0.45f);
    EXPECT_EQ(CPanel::uiAnimation, 1);
    w.StepSeconds(0.1f);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    // One frame of two seconds moves a clip by the maximum frame time only.
    w.ui->ShowPage("PB");
    engine::Time::setMaximumDeltaTime(0.1f);
    w.dt = 2.0f;
    // Each frame counts as 0.1 s, so two frames bring the 0.25 s clip to 0.2 s and it is still
    // running. Two more take it past the end. Without the cap the first frame alone would have
    // finished it.
    w.Step(2);
    EXPECT_EQ(CPanel::uiAnimation, 1);
    w.Step(2);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

// The counter goes up for panels that have a clip to play. A panel without one is switched in the
// same call, so it never holds up the next page.
TEST_F(PagesTest, APanelWithoutClipsChangesAtOnceAndNeverCounts) {
    w.Start();
    w.ui->ShowPage("PB");
    EXPECT_FALSE(Shown(a));  // A has no hide clip
    EXPECT_TRUE(Shown(b));
    EXPECT_EQ(CPanel::uiAnimation, 1);  // B's show clip only
    w.StepSeconds(0.3f);
    w.ui->ShowPage("PA");
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));  // hiding through its clip
    EXPECT_EQ(b->currentClip, "Out");
    w.StepSeconds(0.3f);
    EXPECT_FALSE(Shown(b));
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

// The third argument of Page lists ignored panels, which the switch neither shows nor hides. A is
// first left on after PA, and later left off after PC has hidden it.
TEST_F(PagesTest, IgnoredPanelsStayAsTheyAre) {
    w.Page("PBkeepA", {"B"}, {"A"});
    w.Start();
    w.ui->ShowPage("PBkeepA");
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));
    w.StepSeconds(0.3f);
    // Hidden ones stay hidden too.
    w.ui->ShowPage("PC");
    w.StepSeconds(0.6f);
    w.ui->ShowPage("PBkeepA");
    EXPECT_FALSE(Shown(a));
}

TEST_F(PagesTest, AFrozenPanelStaysUntilItBecomesActiveAgain) {
    w.Start();
    // While frozen, A is passed over when a page that does not contain it would hide it.
    w.ui->FreezPanel("A", true);
    EXPECT_TRUE(a->freez);
    w.ui->ShowPage("PB");
    EXPECT_TRUE(Shown(a));
    w.StepSeconds(0.3f);

    // Hiding it by hand and showing it again clears the flag.
    w.ui->SetPanelVisible("A", false, false);
    w.ui->SetPanelVisible("A", true, false);
    EXPECT_FALSE(a->freez);
    // With the flag cleared, A is hidden again like other panels, at once because it has no hide
    // clip.
    w.ui->ShowPage("PC");
    EXPECT_FALSE(Shown(a));
    w.ui->FreezPanel("NoSuchPanel", true);  // ignored
}

TEST_F(PagesTest, ThePageSetsTheTimeScaleUnlessItSaysNot) {
    // Pages are changed before Start here, while they are still plain settings and none has been
    // shown.
    w.ui->pages[1].timeScale = 0;  // "PB" is a pause page
    w.ui->pages[2].setTimeScale = false;
    w.Start();
    w.ui->ShowPage("PB");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    w.StepSeconds(0.3f);  // the clip moves while game time stands still
    ASSERT_EQ(CPanel::uiAnimation, 0);
    w.ui->ShowPage("PC");
    // PC leaves the scale alone, so the 0 set by PB is still in force. PA then sets its own scale
    // of 1.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    w.StepSeconds(0.6f);
    w.ui->ShowPage("PA");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Requests that cannot be met leave the current page alone and raise no event.
TEST_F(PagesTest, UnknownPagesAndThePreviousPageAtStartDoNothing) {
    w.Start();
    shownPages.clear();
    w.ui->ShowPreviousPage();  // none yet
    w.ui->ShowPage("NoSuchPage");
    EXPECT_EQ(w.ui->GetCurrentPage(), "PA");
    EXPECT_TRUE(shownPages.empty());

    w.ui->ShowPage("PC");
    w.StepSeconds(0.6f);
    w.ui->ShowPreviousPage();
    EXPECT_EQ(w.ui->GetCurrentPage(), "PA");
    // Going back is itself a page switch, so PC becomes the previous page. One name is remembered
    // rather than a history of pages.
    EXPECT_EQ(w.ui->previousPage, "PC");
}

// The two ways a panel can lose its object in the middle of a clip: switched
// off (here by HideAll, which has no hide clip to wait for) or destroyed. The
// clip task ends without its last step either way; the panel must not keep
// counting, or no page could ever be shown again.
TEST_F(PagesTest, APanelSwitchedOffMidClipDoesNotBlockPageSwitches) {
    w.Start();
    w.ui->ShowPage("PC");
    // Three frames are 0.05 s, so C's 0.5 s show clip is still running.
    w.Step(3);
    ASSERT_EQ(CPanel::uiAnimation, 1);
    w.ui->HideAll();
    EXPECT_FALSE(Shown(c));
    // The panel has to give up its playing state together with its count; otherwise the request
    // for PB below would be dropped.
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(CPanel::uiAnimation, 0);
    w.ui->ShowPage("PB");
    EXPECT_EQ(w.ui->GetCurrentPage(), "PB");
}

TEST_F(PagesTest, APanelDestroyedMidClipDoesNotBlockPageSwitches) {
    w.Start();
    w.ui->ShowPage("PC");
    w.Step(3);
    // From here on c points to a component of a destroyed object and must not be used, so the test
    // looks at the counter and the page instead.
    w.scene.Destroy(c->gameObject());
    w.Step();
    EXPECT_EQ(CPanel::uiAnimation, 0);
    w.ui->ShowPage("PB");
    EXPECT_EQ(w.ui->GetCurrentPage(), "PB");
}

// The show clip lasts 0.5 s and the hide clip starts 0.1 s into it, so two clip tasks overlap
// while the panel is counted once. The hide clip ends at about 0.3 s and brings the count to 0.
TEST_F(PagesTest, AHideDuringTheShowClipRunsBothAndCountsThePanelOnce) {
    CPanel* d = w.Panel("D", 0.5f, 0.2f);
    w.Start();
    d->SetVisible(true, false);
    w.Step(6);  // 0.1 s into the show clip
    d->SetVisible(false, false);
    EXPECT_EQ(CPanel::uiAnimation, 1);
    EXPECT_EQ(w.scene.taskCount(), 2u);
    w.StepSeconds(0.2f);  // the hide clip ends first
    EXPECT_FALSE(Shown(d));
    EXPECT_EQ(CPanel::uiAnimation, 0);
    // Another 0.5 s takes the time past the point where the show clip would end. Its task must not
    // lower the count again, which would leave it at -1.
    w.Step(30);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(PagesTest, AnImmediateSwitchJumpsClipsToTheirEndAndLeavesHidingPanelsOn) {
    w.Start();
    // The second argument asks for an immediate switch: the clip is placed at its last moment,
    // 0.25 s, and nothing is counted as animating.
    w.ui->ShowPage("PB", true);
    EXPECT_TRUE(Shown(b));
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FLOAT_EQ(b->anim->GetTime("In"), 0.25f);
    w.ui->ShowPage("PA", true);
    EXPECT_TRUE(Shown(b));  // an immediate hide does not switch the object off
    EXPECT_EQ(b->currentClip, "Out");
    EXPECT_FLOAT_EQ(b->anim->GetTime("Out"), 0.25f);
}

TEST_F(PagesTest, ActivationLogsThePanelAndShowsTheExitButtonOnlyForTheLevelList) {
    // Both panels refer to the same button. Activating A switches it off, and activating the level
    // list switches it on.
    engine::GameObject* exit = w.scene.CreateObject("Exit", w.root);
    CPanel* list = w.Panel("LevelList");
    list->exitLvlMapBtn = exit;
    a->exitLvlMapBtn = exit;
    w.Page("Map", {"LevelList"});
    std::vector<std::string> lines;
    // Subscribed before Start so that the line logged for A on the default page is caught. The
    // callback refers to a local list, so it is removed again within the test.
    int sub = engine::Log::Subscribe([&](const engine::LogEntry& e) { lines.push_back(e.text); });
    w.Start();  // shows "PA"
    EXPECT_FALSE(exit->activeSelf());
    w.ui->ShowPage("Map");
    EXPECT_TRUE(exit->activeSelf());
    engine::Log::Unsubscribe(sub);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Name of object : A"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Name of object : LevelList"), lines.end());
}

TEST_F(PagesTest, PanelsOfTheModulesAreManagedAfterTheAssistantsOwn) {
    engine::GameObject* module = w.scene.CreateObject("Module");
    // The panel lies under a module and not under the interface root, so the assistant finds it
    // through UImodules. The module is registered before Start, when the panels are gathered.
    engine::GameObject* extra = w.scene.CreateObject("Extra", module);
    extra->SetActive(false);
    CPanel* e = extra->AddComponent<CPanel>();
    w.ui->UImodules.push_back(module);
    w.Page("PE", {"A"});
    // The page just added is the last one, and it gets the panel directly rather than by name.
    w.ui->pages.back().panels.push_back(e);
    w.Start();
    // Three panels from the fixture and one from the module, which comes last.
    ASSERT_EQ(w.ui->panels.size(), 4u);
    EXPECT_EQ(w.ui->panels.back().get(), e);
    w.ui->ShowPage("PE");
    EXPECT_TRUE(Shown(e));
}

TEST_F(PagesTest, ButtonsReachTheAssistantByName) {
    engine::GameObject* o = w.scene.CreateObject("Button", w.root);
    auto* button = o->AddComponent<engine::Button>();
    // The target and method are given as strings, so the compiler cannot notice if either is
    // renamed; this test does.
    button->AddPersistentListener("UIAssistant", "ShowPage", std::string("PC"));
    w.Start();
    button->Click();
    EXPECT_EQ(w.ui->GetCurrentPage(), "PC");
}

// The event is tied to a change of size and not to frames: starting the scene raises none, and
// three frames after the rotation raise one. A change of width or height alone is enough, which
// makes three in total.
TEST_F(PagesTest, EveryChangeOfTheScreenSizeIsToldOnce) {
    int resizes = 0;
    UIAssistant::onScreenResize += [&] { ++resizes; };
    w.Start();
    w.Step(3);
    EXPECT_EQ(resizes, 0);
    engine::Screen::SetSize(1280, 720);  // rotation
    w.Step(3);
    EXPECT_EQ(resizes, 1);
    engine::Screen::SetSize(1280, 700);
    w.Step();
    engine::Screen::SetSize(1000, 700);
    w.Step();
    EXPECT_EQ(resizes, 3);
}

// --- Soundtracks

class SoundtrackTest : public PagesTest {
  protected:
    void SetUp() override {
        // The base has to run first, because it creates the pages that are given soundtracks by
        // index below.
        PagesTest::SetUp();
        engine::Prefs::Shared().Close();
        engine::Prefs::Shared().DeleteAll();
        w.scene.CreateObject("ProjectParameters")->AddComponent<ProjectParameters>();
        engine::SoundManifest manifest;
        manifest.tracks = {{"Map", "music_map.wav"}, {"Field", "music_field.wav"}};
        audio = AudioAssistant::Create(w.scene, manifest);
        w.ui->pages[0].soundtrack = "Map";    // PA
        w.ui->pages[1].soundtrack = "Map";    // PB
        w.ui->pages[2].soundtrack = "Field";  // PC; PAB keeps "-"
    }
    void TearDown() override { engine::Prefs::Shared().DeleteAll(); }
    // Changes of track fade the music out first, so a dip shows a restart.
    bool MusicDipsWithin(float seconds) {
        for (float t = 0; t < seconds; t += w.dt) {
            w.Step();
            if (audio->music->volume() < audio->fullMusicVolume() * 0.99f) return true;
        }
        return false;
    }
    AudioAssistant* audio = nullptr;
};

TEST_F(SoundtrackTest, APageStartsItsTrackOnlyWhenAnotherIsPlaying) {
    w.Start();
    EXPECT_EQ(audio->currentTrack, "Map");
    // Gives the first fade-in time to finish, so that later dips can be trusted to come from a
    // change of track.
    w.StepSeconds(1);
    ASSERT_EQ(audio->music->clip, "music_map.wav");
    ASSERT_FLOAT_EQ(audio->music->volume(), audio->fullMusicVolume());

    w.ui->ShowPage("PB");  // "Map" again: no restart
    // The half second also lets B's 0.25 s clip finish; otherwise the request for PAB would be
    // dropped.
    EXPECT_FALSE(MusicDipsWithin(0.5f));
    w.ui->ShowPage("PAB");  // "-": keeps it
    EXPECT_FALSE(MusicDipsWithin(0.5f));
    EXPECT_EQ(audio->music->clip, "music_map.wav");

    w.ui->ShowPage("PC");
    // The track name changes with the request, while the clip is replaced after the old music has
    // faded out. That is why the clip is checked a second later.
    EXPECT_EQ(audio->currentTrack, "Field");
    EXPECT_TRUE(MusicDipsWithin(0.5f));
    w.StepSeconds(1);
    EXPECT_EQ(audio->music->clip, "music_field.wav");
}

// --- Back key and start-screen buttons

TEST(AndroidBackButtonTest, TheBackKeyClicksTheButtonOnce) {
    UiScene w;
    int clicks = 0;
    engine::GameObject* o = w.scene.CreateObject("Back");
    auto* button = o->AddComponent<engine::Button>();
    button->onClick += [&] { ++clicks; };
    o->AddComponent<AndroidBackButton>();
    w.Step();
    // The key is fed by hand between BeginFrame and Update so that this update sees it as newly
    // pressed.
    engine::Input::BeginFrame();
    engine::Input::OnKey(engine::KeyCode::Escape, true);
    w.scene.Update(w.dt);
    EXPECT_EQ(clicks, 1);
    w.Step(3);  // held, not pressed again
    EXPECT_EQ(clicks, 1);
    // The key is released first so that the next press is a new one. The missing click is then due
    // to the inactive object and not to a key still held.
    engine::Input::OnKey(engine::KeyCode::Escape, false);
    w.Step();
    o->SetActive(false);
    engine::Input::BeginFrame();
    engine::Input::OnKey(engine::KeyCode::Escape, true);
    w.scene.Update(w.dt);
    EXPECT_EQ(clicks, 1);
}

// Each row gives an operation and the expected active state of the four objects afterwards. They
// begin with Start1 and the canvas on, and the exit button and popup off. "checka" thus changes
// Start1 alone, while "onBackBtnClick" swaps the canvas for the popup.
TEST(BtnPlayTest, TheStartScreenOperations) {
    struct Case {
        const char* operation;
        bool start1, exitBtn, canvas, popup;
    };
    const Case cases[] = {
        {"checka", false, false, true, false},
        {"OnClick", false, true, true, false},
        {"onBackBtnClick", true, false, false, true},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so that no operation starts from the state left by the one
        // before.
        UiScene w;
        engine::GameObject* o = w.scene.CreateObject("Play");
        auto* p = o->AddComponent<btnPlay>();
        p->Start1 = w.scene.CreateObject("Start1");
        p->exitBtnLvlMap = w.scene.CreateObject("Exit");
        p->exitBtnLvlMap->SetActive(false);
        p->playBtnCanvas = w.scene.CreateObject("Canvas");
        p->exitPopup = w.scene.CreateObject("Popup");
        p->exitPopup->SetActive(false);
        // The operation is found by its name. The result is checked because an unknown name would
        // otherwise show up just as wrong states below.
        EXPECT_TRUE(o->SendMessage(c.operation)) << c.operation;
        EXPECT_EQ(p->Start1->activeSelf(), c.start1) << c.operation;
        EXPECT_EQ(p->exitBtnLvlMap->activeSelf(), c.exitBtn) << c.operation;
        EXPECT_EQ(p->playBtnCanvas->activeSelf(), c.canvas) << c.operation;
        EXPECT_EQ(p->exitPopup->activeSelf(), c.popup) << c.operation;
    }
}

}  // namespace

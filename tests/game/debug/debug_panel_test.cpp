/*
 * Drives the debug panel through its static calls and by clicking its buttons. Lines, categories
 * and command buttons sit in static maps of DebugPanel, so they are shared by the whole process
 * and have to go when the scene goes. A line's key is its name, an underscore and its category.
 * The fixture makes a scene for each test and builds the panel when the test asks for it, since
 * some tests need the time before it exists. A test then logs or adds a command and looks up the
 * resulting line or button in those maps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "debug/DebugPanel.h"
#include "debug/DebugPanelContent.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace {

class DebugPanelTest : public ::testing::Test {
  protected:
    // The clock is global, so it is set back before the scene is made. Echo is off to keep the
    // expected warnings out of the test output.
    void SetUp() override {
        engine::Time::Reset();
        engine::Log::SetEcho(false);
        scene = std::make_unique<engine::Scene>();
    }
    void TearDown() override {
        // Destroying the scene takes the panel with it, and with the panel the contents of the
        // static maps.
        scene.reset();
        engine::Log::SetEcho(true);
    }
    // Builds a panel that is unlocked and hides new categories, unless told otherwise. A panel
    // starts locked, so passing false for the first argument leaves it as built. hideNewCategories
    // decides how a category first appears, so it is set before the test logs anything.
    DebugPanel* MakePanel(bool unlocked = true, bool showNew = false) {
        DebugPanel* p = BuildDebugPanel(*scene);
        p->hideNewCategories = !showNew;
        if (unlocked) p->Unlock();
        return p;
    }
    // Gives null both for an unknown key and for a message that has no display.
    static engine::GameObject* LineObject(const std::string& key) {
        auto it = DebugPanel::messages.find(key);
        return it == DebugPanel::messages.end() || !it->second.display
                   ? nullptr
                   : it->second.display->gameObject();
    }
    // The marker text makes a missing line fail the comparison readably instead of crashing on a
    // null pointer.
    static std::string LineText(const std::string& key) {
        auto* o = LineObject(key);
        return o ? o->GetComponent<engine::Text>()->text : "<no line>";
    }
    // The category must exist, since at() throws otherwise. The alpha tells its state: 1 for
    // shown, 0.5 for hidden.
    static float ButtonAlpha(const std::string& category) {
        return DebugPanel::categories.at(category).button->GetComponent<engine::Image>()->color.a;
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) scene->Update(dt);
    }
    std::unique_ptr<engine::Scene> scene;
};

TEST(DebugPanelWithoutPanel, LoggingAndCommandsAreIgnored) {
    // This test has no fixture and depends on no panel being alive, so it stops here if one was
    // left behind.
    ASSERT_EQ(DebugPanel::main, nullptr);
    DebugPanel::Log("Status (Base)", "Session", "Began.");
    DebugPanel::Log("x", 3);
    bool ran = false;
    DebugPanel::AddDelegate("Clear Data", [&] { ran = true; });
    EXPECT_TRUE(DebugPanel::messages.empty());
    EXPECT_TRUE(DebugPanel::buttons.empty());
    DebugPanel::Clear();
    EXPECT_FALSE(ran);
}

TEST_F(DebugPanelTest, ACommandOfAnObjectThatWokeBeforeThePanelWaitsForIt) {
    engine::GameObject* early = scene->CreateObject("Early");
    engine::GameObject* gone = scene->CreateObject("Gone");
    int ran = 0;
    // The image serves merely as a component that owns the command. Through the owner the panel
    // can tell later whether a waiting command is still wanted.
    DebugPanel::AddDelegate(
        "Clear Data", [&] { ++ran; }, early->AddComponent<engine::Image>());
    DebugPanel::AddDelegate(
        "Stale", [] {}, gone->AddComponent<engine::Image>());
    // The frame after this completes the destruction, so the second owner is gone before the panel
    // is built.
    scene->Destroy(gone);
    Frames(1);
    EXPECT_TRUE(DebugPanel::buttons.empty());

    MakePanel();
    ASSERT_TRUE(DebugPanel::buttons.contains("Clear Data"));
    EXPECT_FALSE(DebugPanel::buttons.contains("Stale")) << "its owner went before the panel came";
    // The button belongs to the Delegates category, which starts hidden, so it has to be shown
    // before it can be clicked.
    DebugPanel::main->ShowAll();
    DebugPanel::buttons.at("Clear Data")->Click();
    EXPECT_EQ(ran, 1);
    // The panel empties the waiting list when it takes the commands over, so nothing is left to be
    // added a second time.
    EXPECT_TRUE(DebugPanel::waitingCommands.empty());
}

TEST_F(DebugPanelTest, ALineShowsTheLastMessageOfItsNameAndCategory) {
    MakePanel();
    DebugPanel::Log("Status (Base)", "Session", "Began.");
    DebugPanel::Log("Status (Base)", "Session", "Waiting is over.");
    ASSERT_EQ(DebugPanel::messages.size(), 1u);
    // Name and category together pick the line, so the second call replaces its text. The display
    // puts the name in front, while the stored text is the bare message.
    EXPECT_EQ(LineText("Status (Base)_Session"), "Status (Base): Waiting is over.");
    EXPECT_EQ(DebugPanel::messages.at("Status (Base)_Session").text, "Waiting is over.");

    DebugPanel::Log("Status (Base)", "Other", 12);
    // A message logged without a category is filed under N/A.
    DebugPanel::Log("Moves", 7.5);
    EXPECT_EQ(DebugPanel::messages.size(), 3u);
    EXPECT_EQ(LineText("Status (Base)_Other"), "Status (Base): 12");
    EXPECT_EQ(LineText("Moves_N/A"), "Moves: 7.5");
    // With four arguments the third is the detail shown on the second line and the fourth is the
    // message itself.
    DebugPanel::Log("Crash", "Error", "at Foo()", "boom");
    EXPECT_EQ(LineText("Crash_Error"), "Crash: boom\nat Foo()");
}

TEST_F(DebugPanelTest, LinesAreColouredByCategory) {
    MakePanel();
    struct Case {
        const char* category;
        engine::Color color;
    };
    // The first three categories have a tint of their own; Session is an ordinary one and stays
    // white.
    const Case cases[] = {{"System", {0.4f, 1, 0.6f, 1}},
                          {"Warning", {0.9f, 0.9f, 0.4f, 1}},
                          {"Error", {1, 0.4f, 0.4f, 1}},
                          {"Session", engine::Color::white()}};
    for (const auto& c : cases) {
        DebugPanel::Log("line", c.category, "x");
        EXPECT_EQ(DebugPanel::messages.at(std::string("line_") + c.category).display->color,
                  c.color)
            << c.category;
    }
}

TEST_F(DebugPanelTest, NewCategoryStartsHiddenAndItsToggleShowsItsLines) {
    MakePanel();
    DebugPanel::Log("Status (Base)", "Session", "Began.");
    DebugPanel::Log("Score", "Session", 100);
    ASSERT_TRUE(DebugPanel::categories.count("Session"));
    EXPECT_FALSE(DebugPanel::categories.at("Session").state);
    EXPECT_FLOAT_EQ(ButtonAlpha("Session"), 0.5f);
    // The line is made as soon as it is logged and is merely inactive. That is why showing the
    // category later brings up messages logged while it was hidden.
    EXPECT_FALSE(LineObject("Score_Session")->activeSelf());

    DebugPanel::categories.at("Session").button->Click();
    EXPECT_TRUE(DebugPanel::categories.at("Session").state);
    EXPECT_FLOAT_EQ(ButtonAlpha("Session"), 1.0f);
    EXPECT_TRUE(LineObject("Score_Session")->activeSelf());
    EXPECT_TRUE(LineObject("Status (Base)_Session")->activeSelf());

    // A line logged later into a shown category is shown at once.
    DebugPanel::Log("Late", "Session", "x");
    EXPECT_TRUE(LineObject("Late_Session")->activeSelf());

    DebugPanel::categories.at("Session").button->Click();
    EXPECT_FALSE(LineObject("Late_Session")->activeSelf());
    EXPECT_FLOAT_EQ(ButtonAlpha("Session"), 0.5f);
}

TEST_F(DebugPanelTest, OneButtonPerCommandRunsEveryActionGivenToIt) {
    // New categories are shown here, so the command buttons can be clicked without calling ShowAll
    // first.
    MakePanel(true, true);
    int a = 0, b = 0;
    DebugPanel::AddDelegate("Add a bomb", [&] { ++a; });
    DebugPanel::AddDelegate("Add a bomb", [&] { ++b; });
    DebugPanel::AddDelegate("Clear Data", [] {});
    // Three calls give two buttons, because the two bomb actions share the button of their name.
    // One click must then run both.
    ASSERT_EQ(DebugPanel::buttons.size(), 2u);
    DebugPanel::buttons.at("Add a bomb")->Click();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(DebugPanel::categories.count(DebugPanel::delegatesCategory));
    EXPECT_EQ(DebugPanel::buttons.at("Clear Data")
                  ->gameObject()
                  ->GetComponentInChildren<engine::Text>(true)
                  ->text,
              "Clear Data");
}

TEST_F(DebugPanelTest, CommandButtonsFollowTheDelegatesCategoryAndTheLock) {
    DebugPanel* p = MakePanel(false);  // locked, as it starts
    EXPECT_TRUE(p->locked);
    DebugPanel::AddDelegate("Complete the level", [] {});
    auto* button = DebugPanel::buttons.at("Complete the level")->gameObject();
    EXPECT_FALSE(button->activeSelf());

    // A command button is active when two things hold: the panel is unlocked and the Delegates
    // category is shown. Each step here changes one of them.
    p->Unlock();
    EXPECT_FALSE(button->activeSelf()) << "Delegates starts hidden";
    p->ShowAll();
    EXPECT_TRUE(button->activeSelf());
    // The lock hides the button without touching the state of its category, so the next Unlock
    // brings it back without another ShowAll.
    p->Lock();
    EXPECT_FALSE(button->activeSelf());
    p->Unlock();
    EXPECT_TRUE(button->activeSelf());
    p->HideAll();
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FLOAT_EQ(ButtonAlpha(DebugPanel::delegatesCategory), 0.5f);
}

TEST_F(DebugPanelTest, LockMakesThePanelSeeThroughWithOnlyTheUnlockButton) {
    DebugPanel* p = MakePanel(false);
    EXPECT_TRUE(p->locked);
    EXPECT_FALSE(p->controlPanel->activeSelf());
    EXPECT_FALSE(p->categoryContent->activeSelf());
    EXPECT_TRUE(p->unlockPanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(p->group->alpha, 0.5f);
    // A locked panel does not block raycasts, so presses can reach what lies beneath it. The
    // unlock button has to be an exception, or the panel could not be opened again.
    EXPECT_FALSE(p->group->blocksRaycasts);
    EXPECT_TRUE(p->unlockButton->IsInteractable()) << "the unlock button must stay usable";

    p->unlockButton->Click();
    EXPECT_FALSE(p->locked);
    EXPECT_TRUE(p->controlPanel->activeSelf());
    EXPECT_TRUE(p->categoryContent->activeSelf());
    EXPECT_FALSE(p->unlockPanel->activeSelf());
    EXPECT_FLOAT_EQ(p->group->alpha, 1.0f);
    EXPECT_TRUE(p->group->blocksRaycasts);

    p->lockButton->Click();
    EXPECT_TRUE(p->locked);
}

TEST_F(DebugPanelTest, ClearRemovesLinesButKeepsCategories) {
    DebugPanel* p = MakePanel();
    DebugPanel::Log("a", "Session", 1);
    DebugPanel::Log("b", "Session", 2);
    // Fetched before the clear, because the lookup by key finds nothing afterwards.
    auto* line = LineObject("a_Session");
    p->clearButton->Click();
    EXPECT_TRUE(DebugPanel::messages.empty());
    EXPECT_TRUE(DebugPanel::categories.count("Session"));
    // A Ref becomes empty once its object is destroyed. It is made before the next frame, while
    // the pointer can still be used, and checked after that frame.
    engine::Ref<engine::GameObject> ref(line);
    Frames(1);
    EXPECT_FALSE(ref);
    // A cleared key can be used again and gets a fresh line.
    DebugPanel::Log("a", "Session", 3);
    EXPECT_EQ(LineText("a_Session"), "a: 3");
}

TEST_F(DebugPanelTest, LogMirrorSharesOneLinePerMessageAndCanBeSwitchedOff) {
    DebugPanel* p = MakePanel();
    // The same warning twice must end up in one line, while the error and the plain message get
    // one each.
    engine::Log::Warning("the store is odd");
    engine::Log::Warning("the store is odd");
    engine::Log::Error("it broke");
    engine::Log::Message("hello");
    int warnings = 0, errors = 0, plain = 0;
    // The keys of mirrored lines are not fixed by this test, so the lines are found by category.
    // Lines of other categories, such as the frame rate, are passed over.
    for (auto& [key, m] : DebugPanel::messages) {
        if (m.category == "Warning") {
            ++warnings;
            EXPECT_EQ(m.text, "the store is odd");
        } else if (m.category == "Error") {
            ++errors;
            EXPECT_EQ(m.text, "it broke");
        } else if (m.category == "Log") {
            ++plain;
            EXPECT_EQ(m.text, "hello");
        }
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(plain, 1);

    p->deflogButton->Click();
    EXPECT_TRUE(p->ignoreDefLog);
    // Green marks the mirror as switched off; white, checked at the end, marks it as running
    // again.
    EXPECT_EQ(p->deflogButton->GetComponent<engine::Image>()->color, engine::Color(0, 1, 0, 1));
    std::size_t before = DebugPanel::messages.size();
    // The text has to be new. A repeated warning would leave the count unchanged even with the
    // mirror running.
    engine::Log::Warning("something new");
    EXPECT_EQ(DebugPanel::messages.size(), before);
    p->deflogButton->Click();
    EXPECT_EQ(p->deflogButton->GetComponent<engine::Image>()->color, engine::Color::white());
}

TEST_F(DebugPanelTest, FrameRateLineIsUpdatedEveryHalfSecond) {
    MakePanel();
    Frames(20, 1.0f / 60);  // a third of a second: no line yet
    EXPECT_FALSE(DebugPanel::messages.count("FPS_System"));
    // Now 40 frames of 1/60 s have passed, two thirds of a second, so the half-second mark is
    // behind.
    Frames(20, 1.0f / 60);
    ASSERT_TRUE(DebugPanel::messages.count("FPS_System"));
    EXPECT_EQ(DebugPanel::messages.at("FPS_System").text, "60");
    // The half second under way still holds about ten fast frames, so its average is mixed. Forty
    // slow frames last 1.33 s, long enough to finish it and to fill a whole half second with slow
    // frames alone, which gives 30.
    Frames(40, 1.0f / 30);
    EXPECT_EQ(DebugPanel::messages.at("FPS_System").text, "30");
}

TEST_F(DebugPanelTest, ClosingDeactivatesThePanelAndANewPanelStartsEmpty) {
    DebugPanel* p = MakePanel();
    DebugPanel::Log("a", "Session", 1);
    p->closeButton->Click();
    // Closing just deactivates the object; the panel itself lives on until its scene is destroyed.
    EXPECT_FALSE(p->gameObject()->activeSelf());

    // The panel goes with its scene; its lines must not outlive it.
    scene = std::make_unique<engine::Scene>();
    EXPECT_EQ(DebugPanel::main, nullptr);
    EXPECT_TRUE(DebugPanel::messages.empty());
    // A log subscription left over from the old panel would now write to a destroyed object.
    engine::Log::Warning("no panel to mirror into");
    MakePanel();
    DebugPanel::Log("a", "Session", 2);
    EXPECT_EQ(LineText("a_Session"), "a: 2");
}

}  // namespace

/*
 * Checks the interface components that turn game state into text or a picture: template labels,
 * the goal sentence and the booster icon. A test prepares a session, and a level or profile where
 * needed, builds a component on an inactive object, and activates it so that it fills itself from
 * that state. Results are read back from the Text or Image on the same object, and from log lines
 * the fixture collects. State must be in place before activation or an explicit refresh, because
 * that is when the components read it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UiScene.h"
#include "map/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/DinaLabel.h"
#include "ui/SelectedBoosterIcon.h"
#include "ui/TargetDescriptionDisplay.h"

namespace {

// A minimal concrete block for the BlockCount word. Its three levels make a count of blocks differ
// from a sum of levels: two active blocks must give 2, not 6.
class TestBlock : public engine::ComponentOf<TestBlock, IBlock> {
  public:
    void BlockCrush(bool) override {}
    bool CanBeCrushedByNearSlot() override { return true; }
    void Initialize() override {}
    bool CanItContainChip() override { return false; }
    int GetLevels() override { return 3; }
};

class LabelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Prefs and LevelProfile::main are shared by the whole process, so they are cleared before
        // and after each test; otherwise a score or level left by one test would show up in the
        // next.
        engine::Prefs::Shared().Close();
        engine::Prefs::Shared().DeleteAll();
        LevelProfile::main.reset();
        session = w.scene.CreateObject("SessionAssistant")->AddComponent<SessionAssistant>();
        errors = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errorLines.push_back(e.text);
            if (e.level == engine::LogLevel::Message) messageLines.push_back(e.text);
        });
    }
    void TearDown() override {
        // The callback captures this fixture. Members are destroyed in reverse order, so the line
        // vectors go before the scene; a message logged while the scene is torn down would
        // otherwise be pushed into a destroyed vector.
        engine::Log::Unsubscribe(errors);
        LevelProfile::main.reset();
        engine::Prefs::Shared().DeleteAll();
    }
    void SelectLevel(int number, int first, int second, int third, int limit) {
        // Each call installs a fresh profile, so nothing carries over from the level selected
        // before.
        auto level = std::make_shared<LevelProfile>();
        level->level = number;
        level->firstStarScore = first;
        level->secondStarScore = second;
        level->thirdStarScore = third;
        level->limit = limit;
        LevelProfile::main = level;
    }
    // A label, built inactive so that it fills its template when it is shown.
    DinaLabel* Label(const std::string& text, std::vector<DinaLabel::Mask> masks) {
        engine::GameObject* o = w.scene.CreateObject("Label");
        o->SetActive(false);
        o->AddComponent<engine::Text>();
        auto* l = o->AddComponent<DinaLabel>();
        l->text = text;
        l->masks = std::move(masks);
        return l;
    }
    // Returns the filled-in text on screen, as opposed to l->text, which holds the template.
    static std::string Shown(DinaLabel* l) { return l->label->text; }

    UiScene w;
    // Belongs to an object in the scene, so it must not be deleted here.
    SessionAssistant* session = nullptr;
    int errors = 0;
    std::vector<std::string> errorLines;
    std::vector<std::string> messageLines;
};

TEST_F(LabelsTest, EveryWordOfTheTable) {
    SelectLevel(4, 1500, 3000, 4500, 20);
    session->score = 1234;
    session->movesCount = 7;
    auto* profile = w.scene.CreateObject("Profile")->AddComponent<ProfileAssistant>();
    profile->local_profile.SetScore(4, 2222);
    // A decoy for another level: BestScore must follow the selected level 4 and give 2222, not
    // 9999.
    profile->local_profile.SetScore(5, 9999);
    for (int i = 0; i < 2; ++i) w.scene.CreateObject("Block")->AddComponent<TestBlock>();
    // An inactive block, which must stay out of the count.
    w.scene.CreateObject("Off")->AddComponent<TestBlock>()->gameObject()->SetActive(false);

    struct Case {
        const char* word;
        const char* value;
    };
    const Case cases[] = {{"CurrentLevel", "4"},      {"CurrentScore", "1234"},
                          {"FirstStarScore", "1500"}, {"SecondStarScore", "3000"},
                          {"ThirdStarScore", "4500"}, {"BestScore", "2222"},
                          {"BlockCount", "2"},        {"CurrentMoves", "7"}};
    for (const Case& c : cases) {
        DinaLabel* l = Label("<{w}>", {{"w", c.word}});
        l->gameObject()->SetActive(true);
        EXPECT_EQ(Shown(l), std::string("<") + c.value + ">") << c.word;
    }
    EXPECT_TRUE(errorLines.empty());
}

TEST_F(LabelsTest, EveryOccurrenceIsReplacedAndUnboundPlaceholdersStay) {
    session->score = 50;
    DinaLabel* l = Label("{a} and {a} then {b}", {{"a", "CurrentScore"}});
    l->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(l), "50 and 50 then {b}");
    // The template survives filling, which is what lets a later refresh find its placeholders
    // again.
    EXPECT_EQ(l->GetText(), "{a} and {a} then {b}");
}

TEST_F(LabelsTest, LaterMasksReplaceWhatEarlierOnesBroughtIn) {
    session->score = 5;
    // The first mask's value is itself a placeholder name for the second.
    DinaLabel* l = Label("{x}", {{"x", "CurrentScore"}, {"5", "CurrentMoves"}});
    session->movesCount = 3;
    // Masks apply in list order. The first turns {x}{{x}} into 5{5}, and the second then finds {5}
    // and puts in 3, giving 53.
    l->text = "{x}{{x}}";
    l->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(l), "53");
}

TEST_F(LabelsTest, AWordWithoutItsSourceKeepsThePreviousTextAndLogsAnError) {
    DinaLabel* l = Label("Level {n}", {{"n", "CurrentLevel"}});
    l->gameObject()->SetActive(true);
    // No level is selected yet, so CurrentLevel has no source. Each failed attempt logs one error,
    // which the running totals below rely on.
    EXPECT_EQ(errorLines.size(), 1u);
    l->label->text = "old";
    l->UpdateLabel();
    EXPECT_EQ(Shown(l), "old");
    EXPECT_EQ(errorLines.size(), 2u);

    SelectLevel(2, 1, 2, 3, 10);
    l->UpdateLabel();  // tried again, now it works
    EXPECT_EQ(Shown(l), "Level 2");

    DinaLabel* unknown = Label("{n}", {{"n", "NoSuchWord"}});
    unknown->gameObject()->SetActive(true);
    // The successful update in between added nothing, so the third error comes from the unknown
    // word alone.
    EXPECT_EQ(errorLines.size(), 3u);
}

TEST_F(LabelsTest, PeriodicRefreshIsRealTimeAndKeepsGoingWhilePaused) {
    DinaLabel* l = Label("{m}", {{"m", "CurrentMoves"}});
    l->update = true;
    l->delay = 0.2f;
    l->gameObject()->SetActive(true);
    w.Step();
    engine::Time::setTimeScale(0);

    // Counts refreshes by changing the source every frame.
    int refreshes = 0;
    std::string last = Shown(l);
    for (int frame = 0; frame < 120; ++frame) {  // two seconds of real time
        // A new value every frame, never repeated, so a refresh always alters the shown text and
        // can be counted.
        session->movesCount = frame + 100;
        w.Step();
        if (Shown(l) != last) ++refreshes;
        last = Shown(l);
    }
    // At 60 frames a second a 0.2 second delay is 12 frames, so 120 frames hold 10 refreshes. If
    // rounding stretches each wait to 13 frames, only 9 fit.
    EXPECT_GE(refreshes, 9);
    EXPECT_LE(refreshes, 10);

    // Without `update` the label changes only when it shows again.
    l->update = false;
    session->movesCount = 1;
    w.StepSeconds(1);
    EXPECT_NE(Shown(l), "1");
    l->gameObject()->SetActive(false);
    l->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(l), "1");
}

TEST_F(LabelsTest, TheGoalSentenceOfTheSelectedLevel) {
    engine::GameObject* o = w.scene.CreateObject("Goal");
    o->SetActive(false);
    auto* text = o->AddComponent<engine::Text>();
    text->text = "left from before";
    o->AddComponent<TargetDescriptionDisplay>();
    o->SetActive(true);
    EXPECT_EQ(text->text, "");  // no level selected

    SelectLevel(1, 1500, 2000, 3000, 20);
    // Hiding and showing the object again makes it rebuild the sentence for the newly selected
    // level.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(text->text,
              "You need to reach 1500 points to take one star. "
              "You have only 20 moves to accomplish this.");
}

TEST_F(LabelsTest, TheBoosterIconShowsThePickedBoosterAndKeepsItsPictureWhileNoneIs) {
    engine::GameObject* o = w.scene.CreateObject("Booster");
    o->SetActive(false);
    auto* image = o->AddComponent<engine::Image>();
    image->sprite = "icon_play";
    auto* icon = o->AddComponent<SelectedBoosterIcon>();
    // The two lists are matched by position: "Free swap" is second in names, so it picks the
    // second icon.
    icon->names = {"Hammer", "Free swap"};
    icon->icons = {"icon_hammer", "icon_free_swap"};
    o->SetActive(true);
    // None picked: the word is empty, which names no icon.
    EXPECT_EQ(image->sprite.name(), "icon_play");
    EXPECT_TRUE(errorLines.empty());
    // An assertion rather than an expectation, because calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(messageLines.empty());
    EXPECT_EQ(messageLines.back(), "Refresh ");

    session->selectedBooster = Booster::FreeSwap;
    icon->Refresh();
    EXPECT_EQ(image->sprite.name(), "icon_free_swap");
    EXPECT_EQ(messageLines.back(), "Refresh Free swap");
    session->selectedBooster = Booster::Hammer;
    icon->Refresh();
    EXPECT_EQ(image->sprite.name(), "icon_hammer");
    EXPECT_TRUE(errorLines.empty());
}

}  // namespace

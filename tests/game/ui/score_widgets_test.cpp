/*
 * Checks the widgets that present a score: the filling bar with its notches and stars, the rolling
 * counter, and the stars that read either the running session or the stored best. The tests write
 * a score into the session, step the scene with a chosen frame time and read back what the widgets
 * show. Thresholds come from the static LevelProfile::main, which has to be set before a widget is
 * shown. Several widgets take their starting state at the moment they become active, so objects
 * are built inactive and switched on last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UiScene.h"
#include "map/ProfileAssistant.h"
#include "session/SessionAssistant.h"
#include "ui/ScoreBar.h"
#include "ui/ScoreBarNotch.h"
#include "ui/ScoreBarStar.h"
#include "ui/ScoreCounter.h"
#include "ui/ScoreStar.h"

namespace {

// Every test starts with a session and level 3 at thresholds 1000, 2000 and 3000. The profile is
// static, so it is cleared on both sides of a test and none sees the level of another.
class ScoreWidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LevelProfile::main.reset();
        session = w.scene.CreateObject("SessionAssistant")->AddComponent<SessionAssistant>();
        Level(1000, 2000, 3000);
    }
    void TearDown() override { LevelProfile::main.reset(); }
    // Replaces the current profile outright, so a test that needs other thresholds calls it again
    // before it shows its widgets. The number 3 is also the key under which the best score is
    // stored further down.
    void Level(int first, int second, int third) {
        auto level = std::make_shared<LevelProfile>();
        level->level = 3;
        level->firstStarScore = first;
        level->secondStarScore = second;
        level->thirdStarScore = third;
        LevelProfile::main = level;
    }
    // An inactive object under a canvas-less parent; the caller adds components.
    engine::GameObject* Object(const char* name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = w.scene.CreateObject(name, parent);
        // Keeps the components from starting until the caller has added them all and set their
        // fields.
        o->SetActive(false);
        return o;
    }
    UiScene w;
    SessionAssistant* session = nullptr;
};

// The score jumps to 3500 at once while the shown value follows at 900 per second. With frames of
// 0.1 s it moves in steps of 90, which makes the frame of each star predictable.
TEST_F(ScoreWidgetsTest, TheBarFillsAtALimitedRateAndAwardsStarsInOrder) {
    engine::GameObject* o = Object("Bar");
    auto* slider = o->AddComponent<engine::Slider>();
    auto* bar = o->AddComponent<ScoreBar>();
    std::vector<StarType> got;
    std::vector<float> at;
    // The shown value is stored at the moment of the call, so the loop at the end can tie each
    // star to its frame.
    ScoreBar::onStarGet += [&](StarType s) {
        got.push_back(s);
        at.push_back(bar->current);
    };
    o->SetActive(true);
    w.Step();
    engine::Time::setTimeScale(0);  // the bar runs on real time
    session->score = 3500;
    w.dt = 0.1f;
    w.Step();
    EXPECT_NEAR(bar->current, 90, 1e-3);  // 900 per second
    EXPECT_NEAR(slider->value(), 0.03f, 1e-5);
    // Forty more steps could add 3600, well past the end, so the cap at 3000 is what stops the
    // bar.
    w.Step(40);
    EXPECT_FLOAT_EQ(bar->current, 3000);  // stops at the third star, never beyond
    EXPECT_FLOAT_EQ(slider->value(), 1);
    ASSERT_EQ(got, (std::vector<StarType>{StarType::First, StarType::Second, StarType::Third}));
    EXPECT_EQ(session->stars, 3);
    // Each in the frame the shown value reached its threshold.
    for (std::size_t i = 0; i < at.size(); ++i) {
        // In steps of 90 the first star comes at 1080, where the frame before showed 990, and the
        // second at 2070 after 1980. The last step is cut short at 3000, which still meets both
        // bounds.
        float threshold = 1000.0f * static_cast<float>(i + 1);
        EXPECT_GE(at[i], threshold);
        EXPECT_LT(at[i] - 90, threshold);
    }
}

TEST_F(ScoreWidgetsTest, AValuePassingSeveralThresholdsInOneFrameEarnsThemAll) {
    engine::GameObject* o = Object("Bar");
    o->AddComponent<engine::Slider>();
    auto* bar = o->AddComponent<ScoreBar>();
    std::vector<StarType> got;
    ScoreBar::onStarGet += [&](StarType s) { got.push_back(s); };
    o->SetActive(true);
    w.Step();
    session->score = 2000;
    w.dt = 1.0f / 3;  // 300 per frame from 1800
    // Written past the first threshold by hand, so no star has been given for it yet. One step can
    // cover the 200 left to 2000, and both stars are then due in the same frame, lowest first.
    bar->current = 1800;
    w.Step();
    EXPECT_EQ(got, (std::vector<StarType>{StarType::First, StarType::Second}));
    EXPECT_EQ(session->stars, 2);
}

// No step is taken here: the value must be in place through activation alone, or the bar would
// visibly fill from zero each time it shows.
TEST_F(ScoreWidgetsTest, TheBarStartsFromTheScoreWhenItShows) {
    session->score = 1500;
    engine::GameObject* o = Object("Bar");
    o->AddComponent<engine::Slider>();
    auto* bar = o->AddComponent<ScoreBar>();
    o->SetActive(true);
    EXPECT_FLOAT_EQ(bar->current, 1500);
}

// A notch lies at its threshold's share of the bar's width, less 20, the width of the notch. With
// a bar of 400 and a third star at 4000, the first star gives 1000 / 4000 x 400 - 20 = 80.
TEST_F(ScoreWidgetsTest, NotchesSitAtTheirThresholds) {
    Level(1000, 2000, 4000);
    engine::GameObject* barObject = Object("Bar");
    auto* barRect = barObject->AddComponent<engine::RectTransform>();
    barRect->sizeDelta = {400, 30};
    barObject->SetActive(true);
    struct Case {
        StarType star;
        float x;
    };
    for (Case c :
         {Case{StarType::First, 80}, Case{StarType::Second, 180}, Case{StarType::Third, 380}}) {
        engine::GameObject* o = Object("Notch", barObject);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {20, 36};
        rt->anchoredPosition = {0, 7};
        o->AddComponent<ScoreBarNotch>()->star = c.star;
        o->SetActive(true);
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.x);
        EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 7);  // kept
    }
    // A bar that keeps room at its ends: the notches mark the fill's own span.
    engine::GameObject* area = Object("Fill Area", barObject);
    auto* areaRect = area->AddComponent<engine::RectTransform>();
    // Stretched over the bar and drawn in by 30 at both ends, the area is 340 wide and starts at
    // 30.
    areaRect->Stretch();
    areaRect->setOffsetMin({30, 0});
    areaRect->setOffsetMax({-30, 0});
    area->SetActive(true);
    // The shares now apply to the area: the first is 30 + 0.25 x 340 - 20 = 95 and the third 30 +
    // 340 - 20 = 350. The second stays at 180 because the middle of the area is the middle of the
    // bar.
    for (Case c :
         {Case{StarType::First, 95}, Case{StarType::Second, 180}, Case{StarType::Third, 350}}) {
        engine::GameObject* o = Object("Notch", barObject);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {20, 36};
        o->AddComponent<ScoreBarNotch>()->star = c.star;
        o->SetActive(true);
        EXPECT_FLOAT_EQ(rt->anchoredPosition.x, c.x);
    }
    LevelProfile::main.reset();  // no level: left where it is
    engine::GameObject* o = Object("Notch", barObject);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = {5, 0};
    o->AddComponent<ScoreBarNotch>();
    o->SetActive(true);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 5);
}

TEST_F(ScoreWidgetsTest, BarStarsLightAtOnceWhenEarnedBeforeAndWithTheirClipWhenEarnedOnScreen) {
    auto makeStar = [&](StarType type) {
        engine::GameObject* o = Object("Star");
        auto* player = o->AddComponent<engine::AnimationPlayer>();
        engine::AnimationClip pop("Pop");
        // Gives the star a clip to play, so the test can tell lighting at once from lighting with
        // the animation.
        pop.SetCurve("", engine::AnimProperty::Scale, {{0, 0}, {0.3f, 1}});
        player->AddClip(pop);
        o->AddComponent<engine::Image>();
        auto* star = o->AddComponent<ScoreBarStar>();
        star->starType = type;
        return star;
    };
    ScoreBarStar* first = makeStar(StarType::First);
    ScoreBarStar* second = makeStar(StarType::Second);
    session->stars = 1;
    // Off its place on purpose: a star that was earned before must be put back at zero, since no
    // clip runs to bring it there.
    first->gameObject()->transform().localPosition = {5, 5, 0};
    first->gameObject()->SetActive(true);
    second->gameObject()->SetActive(true);
    EXPECT_TRUE(first->filled);
    EXPECT_TRUE(first->image->enabled());
    EXPECT_FALSE(first->anim->isPlaying());
    EXPECT_EQ(first->gameObject()->transform().localPosition, engine::Vector3::zero());
    EXPECT_FALSE(second->image->enabled());

    // Raised by hand in place of a bar. The first star must not react to another star's event.
    ScoreBar::onStarGet(StarType::Second);
    EXPECT_TRUE(second->image->enabled());
    EXPECT_TRUE(second->anim->IsPlaying("Pop"));
    EXPECT_FALSE(first->anim->isPlaying());

    // A star that is not on screen does not light up.
    ScoreBarStar* third = makeStar(StarType::Third);
    third->gameObject()->SetActive(true);
    third->gameObject()->SetActive(false);
    ScoreBar::onStarGet(StarType::Third);
    EXPECT_FALSE(third->image->enabled());

    // A destroyed star's handler stays in the list and does nothing.
    w.scene.Destroy(second->gameObject());
    w.Step();
    // Nothing is checked afterwards; what counts is that the call gets through.
    ScoreBar::onStarGet(StarType::Second);
}

// The values 2.5 and 3.5 together pin the rounding down: rounding halves up would show 3 for the
// first, and cutting off the fraction would show 3 for the second.
TEST_F(ScoreWidgetsTest, TheCounterRollsAndRoundsHalvesToEven) {
    engine::GameObject* o = Object("Counter");
    auto* text = o->AddComponent<engine::Text>();
    auto* counter = o->AddComponent<ScoreCounter>();
    session->score = 100;
    o->SetActive(true);
    EXPECT_FLOAT_EQ(counter->current, 100);
    w.Step();
    EXPECT_EQ(text->text, "100");

    for (float shown : {2.5f, 3.5f}) {
        counter->current = shown;
        w.dt = 0;  // a frame that moves nothing
        w.Step();
        EXPECT_EQ(text->text, shown == 2.5f ? "2" : "4");
    }

    w.dt = 0.1f;
    session->score = 1000;
    counter->current = 0;
    // One step moves the counter 90 of the 1000 points, so it does not jump to the score.
    w.Step();
    EXPECT_EQ(text->text, "90");  // 0.1 s x 3000 x 0.3
}

TEST_F(ScoreWidgetsTest, StarsFillFromTheSessionOrTheStoredBestAtMostTwiceASecond) {
    engine::Prefs::Shared().Close();
    engine::Prefs::Shared().DeleteAll();
    auto* profile = w.scene.CreateObject("Profile")->AddComponent<ProfileAssistant>();
    w.StepSeconds(1);  // profile read; unscaled time past the first half second
    profile->local_profile.SetScore(3, 1200);
    session->score = 2500;
    // Must follow the line that sets the score, because the result is worked out from it.
    session->result = LevelResult::Of(*LevelProfile::main, session->score, 0, 0);

    auto makeStar = [&](StarType type, bool fromCurrent) {
        engine::GameObject* o = Object("Star");
        o->AddComponent<engine::Image>();
        auto* player = o->AddComponent<engine::AnimationPlayer>();
        // Starts disabled, so that an enabled player later shows that the star itself turned it
        // on.
        player->setEnabled(false);
        auto* star = o->AddComponent<ScoreStar>();
        star->starType = type;
        star->fromCurrentScore = fromCurrent;
        star->fullStar = "star_full";
        star->emptyStar = "star_empty";
        o->SetActive(true);
        return star;
    };
    // Three cases side by side: 2500 in the session passes 2000, the stored 1200 does not, and the
    // same 1200 passes the 1000 of the first star.
    ScoreStar* current = makeStar(StarType::Second, true);
    ScoreStar* best = makeStar(StarType::Second, false);
    ScoreStar* bestFirst = makeStar(StarType::First, false);
    EXPECT_EQ(current->image->sprite.name(), "star_empty");
    w.Step();
    EXPECT_TRUE(current->filled);
    EXPECT_EQ(current->image->sprite.name(), "star_full");
    EXPECT_TRUE(current->anim->enabled());
    EXPECT_FALSE(best->filled);  // the best is 1200, below 2000
    EXPECT_FALSE(best->anim->enabled());
    EXPECT_TRUE(bestFirst->filled);

    // The next test comes half a second after the last one.
    profile->local_profile.SetScore(3, 2100);
    // The new best of 2100 is enough from the start, but 0.4 s is short of the interval; with the
    // next 0.15 s it is past.
    w.StepSeconds(0.4f);
    EXPECT_FALSE(best->filled);
    w.StepSeconds(0.15f);
    EXPECT_TRUE(best->filled);

    // Once filled it stays filled until it shows again.
    session->score = 0;
    w.StepSeconds(1);
    EXPECT_TRUE(current->filled);
    current->gameObject()->SetActive(false);
    current->gameObject()->SetActive(true);
    // Read before any step, so it is the activation that empties the star again.
    EXPECT_FALSE(current->filled);
    EXPECT_EQ(current->image->sprite.name(), "star_empty");
    engine::Prefs::Shared().DeleteAll();
}

}  // namespace

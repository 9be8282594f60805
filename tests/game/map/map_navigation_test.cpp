// The level map on a headless game: taps on level buttons, locks and stars
// from the profile, and how far the map pans.

#include <gtest/gtest.h>

#include <memory>

#include "board/Level.h"
#include "content/MapTemplates.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/TestWorld.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "map/MapLocation.h"
#include "map/ProfileAssistant.h"
#include "map/ScoreStarFromMemory.h"

namespace {

// Builds a small headless map for one test case: three registered levels with star thresholds at
// 100, 200 and 300 points, a profile that has reached level 2, and a location with four anchors,
// one more than there are levels. Input, Screen and the level registry are static, so they are
// reset or filled before the map is made.
class MapWorld {
  public:
    MapWorld() {
        engine::Log::SetEcho(false);
        engine::Input::Reset();
        engine::Screen::Reset();
        for (int i = 1; i <= 3; ++i) {
            auto p = std::make_shared<LevelProfile>();
            p->level = i;
            p->firstStarScore = 100;
            p->secondStarScore = 200;
            p->thirdStarScore = 300;
            Level::all[i] = p;
        }
        profiles = w.scene.CreateObject("ProfileAssistant")->AddComponent<ProfileAssistant>();
        profiles->local_profile = UserProfile();
        profiles->local_profile.current_level = 2;
        RegisterMapTemplates(*w.content);
        engine::GameObject* location = BuildMapLocationTemplate(
            *w.content, {1024, 3072}, {{512, 200}, {300, 500}, {700, 800}, {512, 1100}});
        w.content->Initialize();
        engine::GameObject* o = w.scene.CreateObject("LevelMap");
        // Kept inactive until locationTemplate is set, so the map does not start without a
        // location to build.
        o->SetActive(false);
        map = o->AddComponent<LevelMap>();
        map->locationTemplate = location;
        o->SetActive(true);
        Step(2);
        // The profile owner has read the (empty) store by now.
        profiles->local_profile = UserProfile();
        // The line above replaced the whole profile, so the level has to be set again; UpdateMap
        // then brings the buttons made during the two steps in line with it.
        profiles->local_profile.current_level = 2;
        map->UpdateMap();
    }
    ~MapWorld() {
        engine::Input::Reset();
        engine::Log::SetEcho(true);
    }
    // BeginFrame comes before the world's step, so input fed in between belongs to the frame about
    // to run.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            w.Step();
        }
    }
    LevelButton* Button(int level) const {
        for (LevelButton* b : w.scene.FindObjectsOfType<LevelButton>(true))
            if (b->level == level) return b;
        return nullptr;
    }
    engine::Vector2 OnScreen(LevelButton* b) const {
        return map->mapCamera->WorldToScreenPoint(b->transform().position()).xy();
    }
    // Press, hold for `frames` frames, release `travel` pixels away.
    void Tap(engine::Vector2 at, int frames, engine::Vector2 travel = {0, 0}) {
        // The release lands `frames` + 1 frames after the press: with 0 it comes in the very next
        // frame.
        engine::Input::BeginFrame();
        engine::Input::OnMouseButton(0, true, at);
        w.Step();
        for (int i = 0; i < frames; ++i) Step();
        engine::Input::BeginFrame();
        engine::Input::OnMouseButton(0, false, at + travel);
        w.Step();
    }
    void Drag(engine::Vector2 from, engine::Vector2 by, int frames = 10) {
        engine::Input::BeginFrame();
        engine::Input::OnMouseButton(0, true, from);
        w.Step();
        // Moves in equal parts; the cast keeps the division from truncating to 0. The last part, i
        // == frames, reaches from + by, so the release adds no further travel.
        for (int i = 1; i <= frames; ++i) {
            engine::Input::BeginFrame();
            engine::Input::OnMouseMove(from + by * (static_cast<float>(i) / frames));
            w.Step();
        }
        engine::Input::BeginFrame();
        engine::Input::OnMouseButton(0, false, from + by);
        w.Step();
    }

    TestWorld w;
    ProfileAssistant* profiles = nullptr;
    LevelMap* map = nullptr;
};

TEST(MapTaps, AReleaseWithinThreeTenthsOfASecondOpensTheLevelALongerOneDoesNot) {
    struct Case {
        int heldFrames;  // frames between the press frame and the release frame, at 1/60 s
        bool opens;
    };
    // 18 frames at 1/60 s are exactly the 0.3 s limit and still open the level; 19 are about 0.317
    // s and do not.
    for (Case c : {Case{1, true}, Case{17, true}, Case{18, true}, Case{19, false}}) {
        MapWorld m;
        LevelButton* b = m.Button(1);
        ASSERT_NE(b, nullptr);
        // The opened level is static and outlives each MapWorld, so a level opened by the case
        // before could pass for this one.
        LevelProfile::main.reset();
        m.Tap(m.OnScreen(b), c.heldFrames - 1);
        EXPECT_EQ(LevelProfile::main == Level::all[1], c.opens) << c.heldFrames << " frames";
    }
}

TEST(MapTaps, AReleaseFartherThanFivePercentOfTheNarrowSideIsADrag) {
    // The limit itself still counts as a tap, so 36 opens the level and 37 does not.
    for (float travel : {30.0f, 36.0f, 37.0f}) {  // 5 % of 720 is 36
        MapWorld m;
        LevelProfile::main.reset();
        // Pressed beside the button and released on it: the travel decides.
        const engine::Vector2 on = m.OnScreen(m.Button(1));
        m.Tap(on + engine::Vector2{travel, 0}, 3, {-travel, 0});
        EXPECT_EQ(LevelProfile::main == Level::all[1], travel <= 36) << travel << " px";
    }
}

TEST(MapButtons, LevelsAboveTheCurrentOneAreLockedAndATapOnThemDoesNothing) {
    MapWorld m;
    EXPECT_FALSE(m.Button(1)->IsLocked());
    EXPECT_FALSE(m.Button(2)->IsLocked());
    EXPECT_TRUE(m.Button(3)->IsLocked());
    EXPECT_EQ(m.Button(3)->background->sprite.name(), "level_button_locked");
    EXPECT_EQ(m.Button(2)->background->sprite.name(), "level_button_unlocked");
    EXPECT_FALSE(m.Button(3)->stars->gameObject()->activeSelf());
    // Anchors beyond the registered levels get no button.
    EXPECT_EQ(m.Button(4), nullptr);
    LevelProfile::main.reset();
    m.Tap(m.OnScreen(m.Button(3)), 2);
    EXPECT_EQ(LevelProfile::main, nullptr);
}

TEST(MapButtons, AStoredBestOnAThresholdEarnsItsStar) {
    MapWorld m;
    for (auto [score, stars] :
         {std::pair{0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {299, 2}, {300, 3}, {301, 3}}) {
        // SetScore keeps the higher score, so the cases have to ascend: a lower one listed after
        // 301 would leave 301 in place.
        m.profiles->local_profile.SetScore(1, score);
        EXPECT_EQ(ScoreStarFromMemory::HowManyStars(1), stars) << score;
    }
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(9), 0);  // no such level
    // Drops the 301 left by the loop; otherwise 250 would be ignored and the third star would be
    // full.
    m.profiles->local_profile.score.clear();
    m.profiles->local_profile.SetScore(1, 250);
    m.map->UpdateMap();
    ScoreStarFromMemory* row = m.Button(1)->stars.get();
    ASSERT_EQ(row->row.size(), 3u);
    EXPECT_EQ(row->row[1]->sprite.name(), "star_full");
    EXPECT_EQ(row->row[2]->sprite.name(), "star_empty");
}

TEST(MapPanning, TheBottomEndStopsAtTheScreenEdgeAndFullyZoomedOutTheMapDoesNotSlideSideways) {
    MapWorld m;
    // Screen y of the location's lower connector: 0 is the bottom edge of the screen, and a
    // negative value means it has scrolled out below.
    auto bottom = [&] {
        return m.map->mapCamera
            ->WorldToScreenPoint(m.map->location->previousLocationConnector->transform().position())
            .y;
    };
    EXPECT_NEAR(bottom(), 0, 0.5f);
    // Pulling the map up past its bottom end: it stays on the edge.
    m.Drag({360, 400}, {0, 300});
    m.Step(30);
    EXPECT_NEAR(bottom(), 0, 0.5f);
    const float x = m.map->mapCamera->transform().position().x;
    // The drag pulls 200 px sideways as well as 300 down, so an unchanged x shows that the
    // sideways part was held back.
    m.Drag({360, 600}, {200, -300});
    m.Step(60);
    EXPECT_FLOAT_EQ(m.map->mapCamera->transform().position().x, x);
    EXPECT_LT(bottom(), -100);  // pushed down: the map scrolled up towards its top
    // The top end never comes below the top edge, however far the map is pushed.
    for (int i = 0; i < 20; ++i) m.Drag({360, 1000}, {0, -700}, 4);
    // Gives the map two seconds to settle before the single reading of the top connector; 1280 is
    // the upper edge of the screen.
    m.Step(120);
    const float top =
        m.map->mapCamera
            ->WorldToScreenPoint(m.map->location->nextLocationConnector->transform().position())
            .y;
    EXPECT_NEAR(top, 1280, 0.5f);
}

}  // namespace

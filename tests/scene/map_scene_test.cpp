// The map as a player meets it in the shipped game: the back key, the quit
// question, the selected level's popup.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "map/MapLocation.h"
#include "map/ProfileAssistant.h"
#include "map/ScoreStarFromMemory.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"

namespace {

// The rows of the drawn frame from the top down to `share` of its height.
std::vector<Uint8> TopRows(SDL_Surface* s, float share) {
    // Cut down to whole rows: a height of 1280 and a share of 0.15 give 192.
    const int rows = static_cast<int>(static_cast<float>(s->h) * share);
    const auto* p = static_cast<const Uint8*>(s->pixels);
    // Copied so that the rows outlast the next Draw. The pitch is the length of a row in bytes,
    // padding included, so it and not the width gives the size.
    return std::vector<Uint8>(p, p + rows * s->pitch);
}

// A path that finds nothing reads as not active, the same as a hidden element.
bool Active(ShippedGame& g, const std::string& path) {
    engine::GameObject* o = g.Find(path);
    return o && o->activeInHierarchy();
}

// False means that no button has this level number. Whether the tap had an effect is for the
// caller to find out, by waiting for the popup.
bool TapLevel(ShippedGame& g, int level) {
    for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>())
        if (b->level == level) {
            engine::Vector3 at =
                LevelMap::main->mapCamera->WorldToScreenPoint(b->transform().position());
            g.Tap({at.x, at.y});
            return true;
        }
    return false;
}

// From the map on screen, level 1's popup settled.
bool OpenLevelOnesPopup(ShippedGame& g) {
    if (!g.RunUntil([&] { return g.Settled("LevelList"); }, 5)) return false;
    g.Frame();  // the map's buttons are made on its first frame
    return TapLevel(g, 1) && g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 3);
}

// Compares the pixels of the top strip before and after the question. The check in between, that
// the question does change the strip, is what gives the final equality its meaning.
TEST(MapInTheGame, StayingAfterTheBackKeyLeavesTheMapAsItWas) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frames(2);
    ASSERT_TRUE(Active(g, "LevelList/TopBar/ExitButton"));
    const std::vector<Uint8> before = TopRows(g.Draw(), 0.15f);

    g.Key(engine::KeyCode::Escape);
    ASSERT_TRUE(Active(g, "ExitConfirm"));
    ASSERT_FALSE(TopRows(g.Draw(), 0.15f) == before) << "the question covers the bar";
    ASSERT_TRUE(g.TapElement("ExitConfirm/Window/StayButton"));
    g.Frames(2);
    EXPECT_FALSE(Active(g, "ExitConfirm"));
    EXPECT_TRUE(Active(g, "LevelList/TopBar/ExitButton"));
    EXPECT_EQ(g.Page(), "LevelList");
    EXPECT_TRUE(TopRows(g.Draw(), 0.15f) == before) << "the map's bar is not as it was";
}

// Each press of the key must do one step: popup to map, map to question, question back to map. A
// quit is requested only by the button at the end.
TEST(MapInTheGame, TheBackKeyClosesThePopupThenAsksToQuitThenStays) {
    ShippedGame g;
    ASSERT_TRUE(OpenLevelOnesPopup(g));

    g.Key(engine::KeyCode::Escape);
    EXPECT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 3));
    EXPECT_FALSE(Active(g, "ExitConfirm")) << "one press did two things";

    g.Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Active(g, "ExitConfirm"));
    EXPECT_FALSE(engine::Application::quitRequested());

    g.Key(engine::KeyCode::Escape);
    EXPECT_FALSE(Active(g, "ExitConfirm"));
    EXPECT_TRUE(Active(g, "LevelList/TopBar/ExitButton"));
    EXPECT_FALSE(engine::Application::quitRequested());

    // The exit button asks the same question, and "Quit" does quit.
    ASSERT_TRUE(g.TapElement("LevelList/TopBar/ExitButton"));
    ASSERT_TRUE(Active(g, "ExitConfirm"));
    ASSERT_TRUE(g.TapElement("ExitConfirm/Window/QuitButton"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

// Frame numbers start low again in a new game, so a number remembered from the first could match
// one in the second. The second game is stepped to that very number, where a leftover memory would
// swallow the key.
TEST(MapInTheGame, ABackKeyAnsweredInAnEarlierGameIsNotTakenForOneOfTheNext) {
    std::int64_t answered = 0;
    {
        ShippedGame g;
        ASSERT_TRUE(OpenLevelOnesPopup(g));
        g.Key(engine::KeyCode::Escape);
        // When Key returns, the count is already one past the frame that took the press.
        answered = engine::Time::frameCount() - 1;
    }
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    // The key reaches the map in the frame of the same number as the press before.
    ASSERT_LT(engine::Time::frameCount(), answered);
    while (engine::Time::frameCount() < answered - 1) g.Frame();
    // The count stands at answered - 1 here and the press is handled in the following frame: with
    // answered at 200, the key goes in at 199.
    g.Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Active(g, "ExitConfirm"));
}

// The numbers come from the loaded profile, so retuning the level keeps this passing while a
// change of wording does not.
TEST(MapInTheGame, ThePopupStatesTheGoalInPlainWords) {
    ShippedGame g;
    ASSERT_TRUE(OpenLevelOnesPopup(g));
    ASSERT_TRUE(LevelProfile::main);
    std::string text = g.Find("LevelSelectedPopup/Window/Goal")->GetComponent<engine::Text>()->text;
    std::replace(text.begin(), text.end(), '\n', ' ');  // wrapped to the popup's width
    EXPECT_EQ(text, "You need to reach " + std::to_string(LevelProfile::main->firstStarScore) +
                        " points to take one star. You have only " +
                        std::to_string(LevelProfile::main->limit) + " moves to accomplish this.");
}

// The shipped assets with `count` copies of level 1, so the map has levels
// high up on it.
std::filesystem::path AssetsWithLevels(const std::filesystem::path& dir, int count) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(MATCH3_SOURCE_DIR) / "assets";
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    for (const fs::directory_entry& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "levels")
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
    std::ifstream in(shipped / "levels" / "001.json");
    const std::string first((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string id = "\"levelID\": 1,";
    for (int n = 1; n <= count; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.json", n);
        // Each copy its own level: levels are numbered by their ids.
        std::string text = first;
        text.replace(text.find(id), id.size(), "\"levelID\": " + std::to_string(n) + ",");
        std::ofstream(dir / "levels" / name) << text;
    }
    return dir;
}

// Looks at the height only. A level without a button gives false, just like one scrolled out of
// view.
bool OnScreen(int level) {
    for (LevelButton* b : LevelMap::main->gameObject()->scene().FindObjectsOfType<LevelButton>())
        if (b->level == level) {
            const float y =
                LevelMap::main->mapCamera->WorldToScreenPoint(b->transform().position()).y;
            return y > 0 && y < static_cast<float>(engine::Screen::height());
        }
    return false;
}

TEST(MapInTheGame, OpensOnTheCurrentLevelAndComesBackToTheLevelJustPlayed) {
    // The process id gives each test process its own directory, so runs side by side do not delete
    // each other's files.
    const auto assets = std::filesystem::temp_directory_path() /
                        ("match3-map-assets-" + std::to_string(::getpid()));
    ShippedGame::Options o;
    o.assetsDir = AssetsWithLevels(assets, 40).string();
    // A current level far from level 1 lets the checks tell a map that moved to it from one
    // resting at its start.
    o.storedInts = {{"Profile_current_level", 30}};
    {
        ShippedGame g(o);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
        g.Frames(2);
        EXPECT_TRUE(OnScreen(30));
        EXPECT_FALSE(OnScreen(1)) << "the map opened at its start";

        // Level 25, played and left from its lose page: back on the map with it in view.
        ASSERT_TRUE(g.EnterLevel(25));
        SessionAssistant::main->movesCount = 0;
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouLose"); }, 15));
        ASSERT_TRUE(g.TapElement("YouLose/Window/HomeButton"));
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 10));
        g.Frames(2);
        EXPECT_TRUE(OnScreen(25));
        EXPECT_FALSE(OnScreen(1));
    }
    // Done after the block, once the game using the directory is gone. Removing a link leaves the
    // shipped file it points to in place.
    std::filesystem::remove_all(assets);
}

// A level missing from the folder leaves its place on the map empty: the
// others keep their places, their numbers and the progress stored under
// them, and a win passes over the gap.
TEST(MapInTheGame, AMissingLevelLeavesAGapAndProgressStaysWithEachLevel) {
    namespace fs = std::filesystem;
    const auto assets =
        fs::temp_directory_path() / ("match3-map-gap-" + std::to_string(::getpid()));
    ShippedGame::Options o;
    o.assetsDir = AssetsWithLevels(assets, 6).string();
    fs::remove(assets / "levels" / "003.json");
    fs::create_directory(assets / "levels" / "003.json");
    o.storedInts = {{"Profile_current_level", 2}};
    o.storedTexts = {{"Profile_score", "4:99999"}};
    {
        ShippedGame g(o);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
        g.Frames(2);
        engine::GameObject* anchors = LevelMap::main->location->gameObject()->Find("Buttons");
        ASSERT_NE(anchors, nullptr);
        std::vector<int> shown;
        for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>()) {
            shown.push_back(b->level);
            EXPECT_EQ(b->gameObject()->parent(), anchors->GetChild(b->level - 1))
                << "level " << b->level << " is not in its own place";
        }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 5, 6}));
        EXPECT_EQ(ScoreStarFromMemory::HowManyStars(4), 3) << "level 4's best score is its own";

        ASSERT_TRUE(g.EnterLevel(2));
        SessionAssistant::main->score = LevelProfile::main->thirdStarScore + 1;
        SessionAssistant::main->movesCount = 0;
        ASSERT_TRUE(g.RunUntil([&] { return g.Page().rfind("YouWin", 0) == 0; }, 20)) << g.Page();
        EXPECT_EQ(ProfileAssistant::main->local_profile.current_level, 4);
        EXPECT_EQ(ProfileAssistant::main->local_profile.GetScore(4), 99999);
    }
    fs::remove_all(assets);
}

}  // namespace

namespace {

LevelButton* ButtonOf(ShippedGame& g, int level) {
    for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>())
        if (b->level == level) return b;
    return nullptr;
}

int SoundsLike(const std::string& part) {
    const auto& history = engine::AudioSource::history();
    return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const auto& p) {
        return p.clip.find(part) != std::string::npos;
    }));
}

// After a win, "Next" goes through the map: the next button opens, the pin
// travels from the level won to it, then its popup, with no loading page.
TEST(MapInTheGame, NextAfterAWinOpensTheNextButtonAndTheMarkerTravelsToIt) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    SessionAssistant::main->score = LevelProfile::main->thirdStarScore;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouWinBestScore"); }, 60));
    g.pages.clear();
    ASSERT_TRUE(g.TapElement("YouWinBestScore/Window/NextButton"));
    bool unlocking = false, lockedBefore = false;
    std::vector<engine::Vector3> path;
    for (int frame = 0; frame < 60 * 20 && !g.Settled("LevelSelectedPopup"); ++frame) {
        g.Frame();
        if (LevelButton* next = ButtonOf(g, 2)) {
            if (path.empty() && !unlocking && next->background &&
                next->background->sprite == next->locked_sprite)
                lockedBefore = true;
            if (next->anim && next->anim->IsPlaying("Unlock")) unlocking = true;
        }
        if (LevelMap::main && LevelMap::main->travellingMarker)
            path.push_back(LevelMap::main->travellingMarker->transform().position());
    }
    ASSERT_TRUE(g.Settled("LevelSelectedPopup")) << g.Page();
    EXPECT_EQ(LevelProfile::main->level, 2);
    EXPECT_EQ(std::count(g.pages.begin(), g.pages.end(), "Loading"), 0);
    EXPECT_TRUE(lockedBefore) << "the next button showed open before its animation";
    EXPECT_TRUE(unlocking) << "no opening animation";
    ASSERT_GT(path.size(), 20u) << "the pin did not travel";
    const engine::Vector3 from = ButtonOf(g, 1)->transform().position();
    const engine::Vector3 to = ButtonOf(g, 2)->transform().position();
    auto near = [](engine::Vector3 a, engine::Vector3 b) {
        return std::fabs(a.x - b.x) < 0.2f && std::fabs(a.y - b.y) < 0.7f;
    };
    EXPECT_TRUE(near(path.front(), from));
    EXPECT_TRUE(near(path.back(), to));
    EXPECT_TRUE(Active(g, "LevelSelectedPopup/Window"));
    ASSERT_NE(ButtonOf(g, 2)->gameObject()->Find("Marker"), nullptr);
    EXPECT_TRUE(ButtonOf(g, 2)->gameObject()->Find("Marker")->activeSelf());
}

// A locked level's button shows its number, and a tap on it shakes it with a
// sound and opens nothing.
TEST(MapInTheGame, ATapOnALockedButtonShakesItAndOpensNothing) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frame();
    LevelButton* locked = ButtonOf(g, 3);
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->IsLocked());
    ASSERT_TRUE(locked->level_number);
    EXPECT_TRUE(locked->level_number->enabled());
    EXPECT_EQ(locked->level_number->text, "3");
    const int before = SoundsLike("swap_failed");
    ASSERT_TRUE(TapLevel(g, 3));
    bool shook = false;
    for (int i = 0; i < 20; ++i, g.Frame()) shook = shook || locked->anim->IsPlaying("Shake");
    EXPECT_TRUE(shook);
    EXPECT_EQ(SoundsLike("swap_failed"), before + 1);
    EXPECT_EQ(g.Page(), "LevelList");
    g.Seconds(1);
    EXPECT_FLOAT_EQ(locked->gameObject()->Find("BG")->transform().localEulerAngles.z, 0);
}

// A locked button's number is read at a glance on a small phone: a light face
// with a dark rim under the padlock, not grey on grey.
TEST(MapInTheGame, ALockedButtonsNumberStandsOutUnderThePadlock) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frame();
    LevelButton* locked = ButtonOf(g, 5);
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->IsLocked());
    SDL_Surface* shot = g.Draw();
    ASSERT_NE(shot, nullptr);
    const engine::Camera& camera = *LevelMap::main->mapCamera;
    const engine::Vector3 centre = locked->transform().position();
    // The band the number takes, from just under the padlock to the rim.
    const float half = 0.5f * LevelButton::kLockedNumberSize;
    const engine::Vector3 a = camera.WorldToScreenPoint(
        centre + engine::Vector3{-half, LevelButton::kLockedNumberY - half, 0});
    const engine::Vector3 b = camera.WorldToScreenPoint(
        centre + engine::Vector3{half, LevelButton::kLockedNumberY + half, 0});
    int light = 0, dark = 0;
    for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y));
         ++y)
        for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x));
             ++x) {
            ASSERT_TRUE(x >= 0 && x < shot->w && y >= 0 && y < shot->h);
            Uint32 pixel = 0;
            const auto* row =
                static_cast<const Uint8*>(shot->pixels) + (shot->h - 1 - y) * shot->pitch;
            std::memcpy(&pixel, row + x * shot->format->BytesPerPixel, shot->format->BytesPerPixel);
            Uint8 r = 0, gr = 0, bl = 0;
            SDL_GetRGB(pixel, shot->format, &r, &gr, &bl);
            if (std::min({r, gr, bl}) >= 215) ++light;
            if (std::max({r, gr, bl}) <= 80) ++dark;
        }
    EXPECT_GE(light, 15) << "no light face to the number";
    EXPECT_GE(dark, 15) << "no dark rim round the number";
}

// The title bar is full size over the map's bottom end and shrinks out of the
// road's way once the player moves up the map.
TEST(MapInTheGame, TheTitleBarShrinksOnceTheMapMovesUp) {
    ShippedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
    g.Frames(2);
    engine::GameObject* bar = g.Find("LevelList/TopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->transform().localScale.x, 1);
    const float h = static_cast<float>(engine::Screen::height());
    for (int i = 0; i < 3; ++i) g.Drag({180, h * 0.8f}, {180, h * 0.3f});
    g.Frames(30);
    EXPECT_LT(bar->transform().localScale.x, 0.7f);
}

}  // namespace

// Input in the shipped game at 5, 30 and 60 frames a second, by mouse and by
// finger: the same gesture, timed as it happens, gives the same tap, the same
// pan and the same swap whether its press and release fall into one frame or
// into frames far apart.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "scene/ShippedGame.h"
#include "session/Move.h"
#include "session/SessionAssistant.h"

namespace {

using Step = ShippedGame::PointerStep;

struct Rate {
    int fps;
    bool finger;
};

std::vector<Rate> Rates() {
    std::vector<Rate> rates;
    for (bool finger : {false, true})
        for (int fps : {5, 30, 60}) rates.push_back({fps, finger});
    return rates;
}

std::string Name(const Rate& r) {
    return std::to_string(r.fps) + " fps, " + (r.finger ? "finger" : "mouse");
}

ShippedGame::Options At(const Rate& r) {
    ShippedGame::Options o;
    o.frameTime = 1.0f / static_cast<float>(r.fps);
    o.touch = r.finger;
    return o;
}

// A press at `from`, moves to `to` spread over `moveSeconds` (0: at once), the
// pointer still until `releaseAt`, then the release there.
std::vector<Step> Stroke(engine::Vector2 from, engine::Vector2 to, double moveSeconds,
                         double releaseAt) {
    std::vector<Step> steps{{Step::Down, 0, from}};
    const int moves = 6;
    for (int i = 1; i <= moves; ++i)
        steps.push_back(
            {Step::Move, moveSeconds * i / moves, from + (to - from) * (1.0f * i / moves)});
    steps.push_back({Step::Up, releaseAt, to});
    return steps;
}

engine::Vector2 LevelOneOnScreen(ShippedGame& g) {
    for (LevelButton* b : g.scene->FindObjectsOfType<LevelButton>())
        if (b->level == 1)
            return LevelMap::main->mapCamera->WorldToScreenPoint(b->transform().position()).xy();
    ADD_FAILURE() << "level 1 has no button";
    return {0, 0};
}

TEST(InputAtAnyFrameRate, ATapOnALevelButtonIsTimedByItsPressAndRelease) {
    struct Case {
        double held;  // seconds between press and release
        bool opens;
    };
    for (const Rate& rate : Rates())
        for (Case c : {Case{0, true}, Case{0.12, true}, Case{0.25, true}, Case{0.45, false}}) {
            ShippedGame g(At(rate));
            ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
            g.Frame();
            const engine::Vector2 at = LevelOneOnScreen(g);
            g.Gesture({{Step::Down, 0, at}, {Step::Up, c.held, at}});
            g.Seconds(0.5f);
            EXPECT_EQ(g.Page() == "LevelSelectedPopup", c.opens)
                << Name(rate) << ", held " << c.held << " s: " << g.Page();
        }
}

TEST(InputAtAnyFrameRate, ADragMovesTheMapByItsLength) {
    for (const Rate& rate : Rates())
        for (double moveSeconds : {0.0, 0.1, 0.5}) {
            ShippedGame g(At(rate));
            ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
            g.Seconds(0.5f);
            engine::Camera* cam = LevelMap::main->mapCamera.get();
            const float before = cam->transform().position().y;
            const float h = static_cast<float>(engine::Screen::height());
            const engine::Vector2 from{180, h * 0.6f};
            // Held still before the release: no glide, so the drag alone moves the map.
            g.Gesture(
                Stroke(from, from + engine::Vector2{0, -150}, moveSeconds, moveSeconds + 0.3));
            g.Seconds(0.5f);
            const float expected = 150 * 2 * cam->orthographicSize / h;
            EXPECT_NEAR(cam->transform().position().y - before, expected, 1e-3)
                << Name(rate) << ", moved over " << moveSeconds << " s";
            EXPECT_NE(g.Page(), "LevelSelectedPopup") << Name(rate) << ": a drag is no tap";
        }
}

TEST(InputAtAnyFrameRate, APinchZoomsTheMapAsFar) {
    std::vector<float> sizes;
    for (const Rate& rate : Rates()) {
        if (!rate.finger) continue;
        ShippedGame g(At(rate));
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelList"); }, 5));
        g.Seconds(0.5f);
        // Two fingers 80 pixels apart move to 88 over 0.3 s, rest, and lift.
        const engine::Vector2 centre{180, 300};
        std::vector<Step> steps{{Step::Down, 0, centre + engine::Vector2{-40, 0}, 0},
                                {Step::Down, 0, centre + engine::Vector2{40, 0}, 1}};
        for (int i = 1; i <= 6; ++i) {
            const float half = 40 + 4.0f * i / 6;
            steps.push_back({Step::Move, 0.05 * i, centre + engine::Vector2{-half, 0}, 0});
            steps.push_back({Step::Move, 0.05 * i, centre + engine::Vector2{half, 0}, 1});
        }
        steps.push_back({Step::Up, 0.6, centre + engine::Vector2{-44, 0}, 0});
        steps.push_back({Step::Up, 0.6, centre + engine::Vector2{44, 0}, 1});
        const float before = LevelMap::main->mapCamera->orthographicSize;
        g.Gesture(steps);
        sizes.push_back(LevelMap::main->mapCamera->orthographicSize / before);
    }
    ASSERT_EQ(sizes.size(), 3u);
    // Zoomed in, and as far at 5 and 30 frames a second as at 60; the steps
    // a slower frame rate takes are fewer and larger, hence the margin.
    EXPECT_LT(sizes[2], 0.9f);
    EXPECT_NEAR(sizes[0], sizes[2], 0.05f) << "5 fps";
    EXPECT_NEAR(sizes[1], sizes[2], 0.05f) << "30 fps";
}

TEST(InputAtAnyFrameRate, AQuickDragOnTheBoardSwapsTheChips) {
    for (const Rate& rate : Rates())
        for (double releaseAt : {0.0, 0.06, 0.3}) {
            ShippedGame g(At(rate));
            ASSERT_TRUE(g.EnterLevel(1)) << Name(rate);
            SessionAssistant* s = SessionAssistant::main;
            ASSERT_TRUE(g.RunUntil([&] { return s->CanIWait() && !s->FindMoves().empty(); }, 5));
            const Move m = s->FindMoves().front();
            const engine::Vector2 a =
                g.BoardToScreen(Slot::GetSlot(m.from)->transform().position());
            const engine::Vector2 b = g.BoardToScreen(Slot::GetSlot(m.to)->transform().position());
            const int before = s->GetMovesCount();
            g.Gesture(Stroke(a, a + (b - a) * 1.5f, releaseAt, releaseAt));
            EXPECT_TRUE(g.RunUntil([&] { return s->GetMovesCount() == before - 1; }, 2))
                << Name(rate) << ", released at " << releaseAt << " s";
        }
}

}  // namespace

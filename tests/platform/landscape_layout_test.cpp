// The play screen the game builds, upright and wide: in a wide window the board
// takes the window's height but for a margin and the score and the moves stand
// beside it; in an upright one they stand above it. A window turned while
// playing switches.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "ShippedScene.h"
#include "board/Slot.h"
#include "content/ProjectParameters.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "view/GameCamera.h"

namespace {

using engine::Rect;
using engine::Vector2;

class PlayLayout : public platform_test::ShippedScene {
  protected:
    static Vector2 ScreenSize() {
        return {static_cast<float>(engine::Screen::width()),
                static_cast<float>(engine::Screen::height())};
    }
    // The board's cells on screen, in pixels from the bottom left.
    static Rect Board() {
        const float half = ProjectParameters::Current().slot_offset / 2;
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (Slot* s : Slot::AllLive()) {
            const engine::Vector3 c = s->transform().position();
            for (float dx : {-half, half})
                for (float dy : {-half, half}) {
                    engine::Vector3 p = GameCamera::cam->WorldToScreenPoint(
                        {c.x + dx, c.y + dy, c.z}, ScreenSize());
                    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                }
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The shown element of that name under the play page, on screen.
    Rect Shown(const std::string& name) { return OnScreen(ShownElement(name)); }
    engine::GameObject* ShownElement(const std::string& name) {
        engine::GameObject* found = nullptr;
        for (engine::RectTransform* r : scene.FindObjectsOfType<engine::RectTransform>())
            if (r->gameObject()->name == name && r->gameObject()->activeInHierarchy()) {
                EXPECT_EQ(found, nullptr) << "two " << name << " in view";
                found = r->gameObject();
            }
        EXPECT_NE(found, nullptr) << "no " << name << " in view";
        return found;
    }
    static Rect OnScreen(const engine::GameObject* element) {
        if (!element) return {};
        auto c = engine::RectTransform::ScreenCorners(element, ScreenSize());
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vector2& p : c) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    float Cell() const {
        return ProjectParameters::Current().slot_offset *
               static_cast<float>(engine::Screen::height()) /
               (2 * GameCamera::cam->orthographicSize);
    }
    void ExpectWide() {
        const Rect board = Board(), score = Shown("Score"), moves = Shown("Moves");
        const float H = static_cast<float>(engine::Screen::height());
        // The board fills most of the height, or of its area's width when it is
        // the wider one, and keeps clear of the window's edges.
        EXPECT_GT(std::max(board.height / H, board.width / (ScreenSize().x - 2 * 300)), 0.8f);
        EXPECT_GE(board.y, 0.03f * H) << "a margin under the board";
        EXPECT_LE(board.yMax(), 0.97f * H) << "a margin over the board";
        EXPECT_LE(score.xMax(), board.x) << "the score stands left of the board";
        EXPECT_GE(moves.x, board.xMax()) << "the moves stand right of the board";
        EXPECT_GE(Cell(), 0.09f * H) << "cells large enough to touch";
    }
    void ExpectUpright() {
        const Rect board = Board(), score = Shown("Score"), moves = Shown("Moves");
        EXPECT_GE(score.y, board.yMax()) << "the score stands above the board";
        EXPECT_GE(moves.y, board.yMax()) << "the moves stand above the board";
        EXPECT_GE(Cell(), 0.09f * static_cast<float>(engine::Screen::width()));
    }
};

TEST_F(PlayLayout, AWideWindowPutsTheScoreAndMovesBesideATallBoard) {
    Open(640, 360);
    ASSERT_TRUE(PlayLevel(1));
    Frames(90);  // the camera's glide
    ExpectWide();
}

// Level 8's first star sits near the bar's start and every level's third at its
// end: both stay on the bar. The moves and the goal left are the largest
// things beside the board.
TEST_F(PlayLayout, AWideWindowKeepsTheBarsStarsOnItAndShowsMovesAndGoalsLarge) {
    Open(1280, 720);
    ASSERT_TRUE(PlayLevel(8));
    Frames(90);
    ExpectWide();
    const float H = static_cast<float>(engine::Screen::height());
    engine::GameObject* bar = ShownElement("ScoreBar");
    ASSERT_NE(bar, nullptr);
    const Rect track = OnScreen(bar);
    for (const char* star :
         {"Notch1/Empty", "Notch2/Empty", "Notch3/Empty", "Notch1/Star", "Notch3/Star"}) {
        const Rect r = OnScreen(bar->Find(star));
        ASSERT_GT(r.width, 0) << star;
        EXPECT_GE(r.x, track.x - 0.5f) << star;
        EXPECT_LE(r.xMax(), track.xMax() + 0.5f) << star;
        EXPECT_NEAR(r.y + r.height / 2, track.y + track.height / 2, 1) << star;
    }
    EXPECT_GE(Shown("Moves").height, 0.24f * H);
    engine::GameObject* crates = ShownElement("Goal_crates");
    ASSERT_NE(crates, nullptr);
    const Rect icon = OnScreen(crates->Find("Icon"));
    EXPECT_GE(icon.height, 0.08f * H);
    EXPECT_GE(icon.x, Board().xMax()) << "the goals stand right of the board";
}

// Boards taller than their area is wide, square ones, and windows wider than
// the usual screens: the board keeps clear of the top and the bottom.
struct WideCase {
    const char* name;
    int level, width, height;
};

class WideWindow : public PlayLayout, public ::testing::WithParamInterface<WideCase> {};

TEST_P(WideWindow, KeepsAMarginAroundTheBoard) {
    Open(GetParam().width, GetParam().height);
    ASSERT_TRUE(PlayLevel(GetParam().level));
    Frames(90);
    ExpectWide();
}

INSTANTIATE_TEST_SUITE_P(Boards, WideWindow,
                         ::testing::Values(WideCase{"TallBoard", 3, 1280, 720},
                                           WideCase{"SquareBoard", 4, 1280, 720},
                                           WideCase{"TallBoardInAWiderWindow", 3, 2560, 1080},
                                           WideCase{"LargeBoardInAWiderWindow", 5, 2560, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayLayout, TurningTheWindowWhilePlayingSwitchesTheLayout) {
    Open(360, 640);
    ASSERT_TRUE(PlayLevel(5));
    Frames(90);
    ExpectUpright();
    engine::Screen::SetSize(640, 360);
    Frames(120);
    ExpectWide();
    engine::Screen::SetSize(360, 640);
    Frames(120);
    ExpectUpright();
}

}  // namespace

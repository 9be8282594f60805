// The play screen the game builds, upright and wide: in a wide window the board
// takes the window's height and the score and the moves stand beside it; in an
// upright one they stand above it. A window turned while playing switches.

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
    Rect Shown(const std::string& name) {
        engine::GameObject* found = nullptr;
        for (engine::RectTransform* r : scene.FindObjectsOfType<engine::RectTransform>())
            if (r->gameObject()->name == name && r->gameObject()->activeInHierarchy()) {
                EXPECT_EQ(found, nullptr) << "two " << name << " in view";
                found = r->gameObject();
            }
        EXPECT_NE(found, nullptr) << "no " << name << " in view";
        if (!found) return {};
        auto c = engine::RectTransform::ScreenCorners(found, ScreenSize());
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
        // The board fills the height, or its area's width when it is the wider one.
        EXPECT_GT(std::max(board.height / H, board.width / (ScreenSize().x - 2 * 300)), 0.9f);
        EXPECT_GE(board.y, -1);
        EXPECT_LE(board.yMax(), H + 1);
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

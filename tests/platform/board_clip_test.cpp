// Chips outside the board on the scene the game builds: a chip arriving over
// the top frame or thrown past a side frame shows only over the cells, and the
// frame and everything outside the board look as if it were not there.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ShippedScene.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/ProjectParameters.h"
#include "engine/render/Camera.h"
#include "view/GameCamera.h"

namespace {

using platform_test::ShippedScene;
using platform_test::Shot;

// Pixels differing between two shots inside a rectangle (surface rows, top down).
int Differences(const Shot& a, const Shot& b, SDL_Rect r) {
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(a.h, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(a.w, r.x + r.w); ++x)
            n += a.at(x, y) != b.at(x, y);
    return n;
}

using BoardClip = ShippedScene;

TEST_F(BoardClip, AChipHalfOverTheFrameShowsOnlyInsideTheBoard) {
    Open(360, 640);
    ASSERT_TRUE(PlayStill(1));
    const LevelProfile& level = *LevelProfile::main;
    const float cell = ProjectParameters::Current().slot_offset;

    struct Case {
        const char* what;
        int2 coord;
        engine::Vector3 shift;  // half a cell out over the frame
        bool vertical;          // the edge runs across (top) or along (side) the board
    };
    const Case cases[] = {
        {"a new chip over the top frame",
         {level.width / 2, level.height - 1},
         {0, cell / 2, 0},
         true},
        {"a chip thrown past the left frame", {0, level.height / 2}, {-cell / 2, 0, 0}, false},
        {"a chip thrown past the right frame",
         {level.width - 1, level.height / 2},
         {cell / 2, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        Slot* slot = Slot::GetSlot(c.coord);
        ASSERT_NE(slot, nullptr) << c.what;
        Chip* chip = slot->chip();
        ASSERT_NE(chip, nullptr) << c.what;
        const engine::Vector3 centre = slot->transform().position();
        chip->transform().localPosition = c.shift;
        Shot with = Take();
        chip->gameObject()->SetActive(false);
        Shot without = Take();
        chip->gameObject()->SetActive(true);
        chip->transform().localPosition = engine::Vector3::zero();

        // The edge of the cells, and a band of a cell on either side of it.
        const engine::Vector3 edge = centre + c.shift;
        SDL_Point e = OnSurface(edge);
        SDL_Point a = OnSurface(centre - c.shift);
        SDL_Point b = OnSurface(edge + c.shift);
        const int span = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2;
        SDL_Rect outside, inside;
        if (c.vertical) {
            outside = {e.x - span / 2, e.y - span, span, span - 1};
            inside = {e.x - span / 2, e.y + 1, span, span};
        } else if (c.shift.x < 0) {
            outside = {e.x - span, e.y - span / 2, span - 1, span};
            inside = {e.x + 1, e.y - span / 2, span, span};
        } else {
            outside = {e.x + 2, e.y - span / 2, span, span};
            inside = {e.x - span, e.y - span / 2, span - 1, span};
        }
        EXPECT_GT(Differences(with, without, inside), span * span / 8)
            << c.what << ": hidden inside";
        EXPECT_EQ(Differences(with, without, outside), 0) << c.what << ": shows outside";
    }
}

}  // namespace

// Swapping on the shipped board by tapping: a tap selects a chip, a tap on its
// neighbour swaps the two, any other tap moves or clears the selection, and
// drags go on working beside it. Keys press a page's main button.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "view/ControlAssistant.h"

namespace {

// Gives the slot's place at the moment of the call, so a point taken while the board is still
// moving goes stale. The cell must have a slot.
engine::Vector2 CellOnScreen(int2 cell) {
    return ShippedGame::BoardToScreen(Slot::GetSlot(cell)->transform().position());
}

// The chip is kept only to compare its address, since a match may destroy it before the test
// looks.
struct Asked {
    Chip* chip;
    Side side;
};

// Level 1 in play, every swap request noted.
struct TapBoard {
    ShippedGame g;
    // Shared with the swap handler, which holds its own reference, so the list outlives this
    // object for as long as the handler does.
    std::shared_ptr<std::vector<Asked>> asked = std::make_shared<std::vector<Asked>>();

    TapBoard() {
        EXPECT_TRUE(g.EnterLevel(1));
        g.Seconds(1);  // the board glides in
        // Added once the level is in play, so the list holds only swaps asked for from here on.
        ControlAssistant::swap += [a = asked](Chip* c, Side s) { a->push_back({c, s}); };
    }
    Chip* ChipAt(int2 cell) { return Slot::GetSlot(cell)->chip(); }
    Chip* Selected() { return ControlAssistant::main->selectedChip.get(); }
    bool HighlightShown() {
        // A missing folder or highlight object counts as not shown, so a false result alone does
        // not prove that the highlight exists; the first test below also checks for true.
        engine::GameObject* h = Slot::folder ? Slot::folder->Find("Selection") : nullptr;
        return h && h->activeSelf();
    }
};

TEST(TapToSwap, ATapSelectsAndATapOnANeighbourAsksForThatSwap) {
    TapBoard b;
    // The four neighbours of cell 3,3. The second coordinate grows upwards, so 3,4 is the top one.
    const struct {
        int2 second;
        Side side;
    } cases[] = {
        {{3, 4}, Side::Top}, {{3, 2}, Side::Bottom}, {{4, 3}, Side::Right}, {{2, 3}, Side::Left}};
    for (const auto& c : cases) {
        b.asked->clear();
        // Looked up again in each case, because the swap before may have put another chip in this
        // cell.
        Chip* first = b.ChipAt({3, 3});
        b.g.Tap(CellOnScreen({3, 3}));
        EXPECT_EQ(b.Selected(), first);
        EXPECT_TRUE(b.HighlightShown());
        EXPECT_TRUE(b.asked->empty()) << "a tap alone is no swap";
        b.g.Tap(CellOnScreen(c.second));
        // Must stop the test on failure, as the lines below index the first entry. The list was
        // emptied for this case, so exactly one means no repeated request.
        ASSERT_EQ(b.asked->size(), 1u) << "to " << c.second.x << "," << c.second.y;
        EXPECT_EQ((*b.asked)[0].chip, first);
        EXPECT_EQ((*b.asked)[0].side, c.side);
        EXPECT_EQ(b.Selected(), nullptr);
        EXPECT_FALSE(b.HighlightShown());
        // Whatever the swap did, the board settles before the next case.
        b.g.Seconds(3);
    }
}

TEST(TapToSwap, AnyOtherTapMovesOrClearsTheSelectionWithoutASwap) {
    TapBoard b;
    const std::optional<engine::Vector2> bar = b.g.ElementCentre("Field/Portrait/Layout/TopBar");
    ASSERT_TRUE(bar);
    const engine::Vector2 centre = CellOnScreen({3, 3});
    // The points are worked out once for all cases, which holds because none of these taps swaps
    // anything and the board stays put. The cell is read only where the selection is expected to
    // remain.
    const struct {
        const char* what;
        engine::Vector2 at;
        bool stillSelected;  // and then on which cell
        int2 cell;
    } cases[] = {
        {"the same chip again", centre, false, {}},
        {"a chip two cells away", CellOnScreen({5, 3}), true, {5, 3}},
        {"a diagonal neighbour", CellOnScreen({4, 4}), true, {4, 4}},
        {"the top bar", *bar, false, {}},
        {"the screen's edge beside the board", {1, centre.y}, false, {}},
    };
    for (const auto& c : cases) {
        // Each case relies on starting with nothing selected, so that this tap selects the middle
        // chip.
        b.g.Tap(centre);
        ASSERT_NE(b.Selected(), nullptr) << c.what;
        b.g.Tap(c.at);
        EXPECT_TRUE(b.asked->empty()) << c.what;
        if (c.stillSelected) {
            EXPECT_EQ(b.Selected(), b.ChipAt(c.cell)) << c.what;
            // A second tap on the selected chip clears it, as the first case shows. Left selected,
            // it would fail the checks below.
            b.g.Tap(c.at);  // let go of it for the next case
        }
        EXPECT_EQ(b.Selected(), nullptr) << c.what;
        EXPECT_FALSE(b.HighlightShown()) << c.what;
    }
}

TEST(TapToSwap, ADragStillSwapsAndClearsASelection) {
    TapBoard b;
    // Cell 1,1 is away from the dragged chip, so the request checked below can only come from the
    // drag.
    b.g.Tap(CellOnScreen({1, 1}));
    ASSERT_NE(b.Selected(), nullptr);
    Chip* dragged = b.ChipAt({3, 3});
    const engine::Vector2 from = CellOnScreen({3, 3});
    // Drag splits the 60 pixels into moves of 15, and the single request expected shows that the
    // later moves and the release do not ask again.
    b.g.Drag(from, from + engine::Vector2{60, 0});
    ASSERT_EQ(b.asked->size(), 1u);
    EXPECT_EQ((*b.asked)[0].chip, dragged);
    EXPECT_EQ((*b.asked)[0].side, Side::Right);
    EXPECT_EQ(b.Selected(), nullptr);
}

TEST(TapToSwap, TwoTapsMakeAMoveOnTheBoard) {
    TapBoard b;
    SessionAssistant* s = SessionAssistant::main;
    // Taken from the game's own move list, because a fixed pair of cells might not match and the
    // move count would then not be a fair test.
    std::vector<Move> moves = s->FindMoves();
    ASSERT_FALSE(moves.empty());
    const int before = s->movesCount;
    Chip* a = b.ChipAt(moves.front().from);
    b.g.Tap(CellOnScreen(moves.front().from));
    b.g.Tap(CellOnScreen(moves.front().to));
    ASSERT_TRUE(b.g.RunUntil([&] { return s->movesCount == before - 1; }, 3));
    // The selected chip went where the second tap was, or was matched there.
    if (a) {
        EXPECT_TRUE(a->destroying || a->slot.get() == Slot::GetSlot(moves.front().to));
    }
}

TEST(TapToSwap, ASelectedChipThatLeavesItsCellIsLetGo) {
    TapBoard b;
    b.g.Tap(CellOnScreen({3, 3}));
    Chip* chosen = b.Selected();
    ASSERT_NE(chosen, nullptr);
    // Destroyed directly, with no pointer input, so the selection has to be dropped by the frames
    // that follow and not by a tap.
    chosen->DestroyChip();
    b.g.Frames(2);
    EXPECT_EQ(b.Selected(), nullptr);
    // Checked separately, since an empty selection says nothing about what is still drawn.
    EXPECT_FALSE(b.HighlightShown());
}

TEST(PageKeys, EnterAndSpacePressThePagesMainButton) {
    for (engine::KeyCode key : {engine::KeyCode::Return, engine::KeyCode::Space}) {
        ShippedGame::Options o;
        // Opens the popup at the start, so the key is the only input in the test. Each key gets
        // its own game, and the first is destroyed before the second is built.
        o.level = 1;
        ShippedGame g(o);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
        g.Key(key);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("Field"); }, 10))
            << "Play was not pressed; on " << g.Page();
    }
}

TEST(PageKeys, EnterPressesTryAgainAndNextOnTheResultPages) {
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    SessionAssistant* s = SessionAssistant::main;
    // With no moves left and the target not met, the level is lost without playing it out.
    s->movesCount = 0;
    ASSERT_TRUE(g.RunUntil([&] { return g.Settled("YouLose"); }, 15));
    g.Key(engine::KeyCode::Return);
    ASSERT_TRUE(g.RunUntil([&] { return s->isPlaying && g.Settled("Field"); }, 10));
    // The count was set to zero above, so the full limit shows that the level was started again
    // and not merely resumed.
    EXPECT_EQ(s->movesCount, LevelProfile::main->limit) << "not a fresh try";

    // Out of moves again, but this time with a three-star score, which turns the same ending into
    // a win.
    s->score = LevelProfile::main->thirdStarScore;
    s->movesCount = 0;
    ASSERT_TRUE(
        g.RunUntil([&] { return g.Settled("YouWin") || g.Settled("YouWinBestScore"); }, 60));
    g.Key(engine::KeyCode::Return);
    // Reaching level 2 is the proof that Next was pressed, whichever of the two win pages came up.
    ASSERT_TRUE(g.RunUntil([&] { return LevelProfile::main->level == 2; }, 15))
        << "Next was not pressed; on " << g.Page();
}

}  // namespace

// The first levels' first move in the shipped game: shown on the board itself
// with a hand, the rest of the board dimmed, and only that swap taken.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "scene/ShippedGame.h"
#include "session/SessionAssistant.h"
#include "tips/FirstMoveGuide.h"
#include "tips/TipAssistant.h"

namespace {

engine::Vector2 CellOnScreen(int2 cell) {
    return ShippedGame::BoardToScreen(Slot::GetSlot(cell)->transform().position());
}

ShippedGame::Options WithTips(int level = 0) {
    ShippedGame::Options o;
    o.tips = true;
    o.level = level;
    return o;
}

bool GuideShown() {
    return FirstMoveGuide::main && FirstMoveGuide::main->Showing();
}

// A useful move other than the shown one, made by the other chips.
const Move* AnotherMove(const std::vector<Move>& moves, const Move& shown) {
    for (const Move& m : moves)
        if (m.from != shown.from && m.from != shown.to && m.to != shown.from && m.to != shown.to)
            return &m;
    return nullptr;
}

TEST(FirstMoveInTheGame, TheHandShowsOneSwapOnTheDimmedBoardAndOnlyThatSwapIsTaken) {
    ShippedGame g(WithTips());
    ASSERT_TRUE(g.EnterLevel(1));
    ASSERT_TRUE(g.RunUntil(GuideShown, 5));
    SessionAssistant* s = SessionAssistant::main;
    const Move shown = *FirstMoveGuide::main->Shown();
    ASSERT_TRUE(shown.solution) << "the move shown makes a match";
    EXPECT_TRUE(TipAssistant::main->Showing().empty()) << "no card covers the board";

    // Every cell but the two is dimmed.
    engine::GameObject* overlay = Slot::folder->Find("FirstMove");
    ASSERT_NE(overlay, nullptr);
    int dimmed = 0;
    for (engine::GameObject* o : overlay->children()) dimmed += o->name == "Dim";
    EXPECT_EQ(dimmed, static_cast<int>(Slot::AllLive().size()) - 2);
    ASSERT_NE(overlay->Find("Hand"), nullptr);

    // Another move, dragged or tapped, is refused; the hand stands in for the hint.
    const int moves = s->movesCount;
    const std::vector<Move> all = s->FindMoves();
    const Move* other = AnotherMove(all, shown);
    ASSERT_NE(other, nullptr);
    g.Drag(CellOnScreen(other->from), CellOnScreen(other->to));
    g.Tap(CellOnScreen(other->from));
    g.Tap(CellOnScreen(other->to));
    g.Seconds(7);
    EXPECT_EQ(s->movesCount, moves);
    EXPECT_TRUE(s->hintChips.empty());
    EXPECT_TRUE(GuideShown());

    // The shown swap is taken, by either way, and the board is the player's.
    g.Drag(CellOnScreen(shown.from), CellOnScreen(shown.to));
    ASSERT_TRUE(g.RunUntil([&] { return s->movesCount == moves - 1; }, 3));
    g.Frame();
    EXPECT_FALSE(GuideShown());
    EXPECT_EQ(Slot::folder->Find("FirstMove"), nullptr);
    EXPECT_FALSE(s->guidedMove);
    EXPECT_EQ(engine::Prefs::Shared().GetString("Profile_tips"), FirstMoveGuide::SeenId(1));
    ASSERT_TRUE(g.RunUntil([&] { return !s->hintChips.empty(); }, 12)) << "the hint is back";
    // Any move is the player's again.
    const std::vector<Move> after = s->FindMoves();
    ASSERT_FALSE(after.empty());
    g.Drag(CellOnScreen(after.back().from), CellOnScreen(after.back().to));
    EXPECT_TRUE(g.RunUntil([&] { return s->movesCount == moves - 2; }, 3));
}

TEST(FirstMoveInTheGame, TheFirstThreeLevelsShowTheirFirstMoveUntilItIsMade) {
    const struct {
        int level;
        bool stored;  // its first move was made before
        bool shown;
    } cases[] = {
        {1, false, true}, {2, false, true}, {3, false, true}, {3, true, false}, {4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.stored ? ", made before" : ""));
        ShippedGame::Options o = WithTips(c.level);
        // Cards read, so that only the hand can show.
        std::string seen = "crates;strong_crates;locked_crates;stones;drops";
        if (c.stored) seen += ";" + FirstMoveGuide::SeenId(c.level);
        o.storedTexts = {{"Profile_tips", seen}};
        ShippedGame g(o);
        ASSERT_TRUE(g.RunUntil([&] { return g.Settled("LevelSelectedPopup"); }, 5));
        ASSERT_TRUE(g.TapElement("LevelSelectedPopup/Window/StartButton"));
        EXPECT_EQ(g.RunUntil(GuideShown, 6), c.shown);
    }
}

TEST(FirstMoveInTheGame, AGameWithoutTheCardsHasNoHand) {
    // As a self-playing game is built: the cards and the hand are left out.
    ShippedGame g;
    ASSERT_TRUE(g.EnterLevel(1));
    g.Seconds(3);
    EXPECT_EQ(FirstMoveGuide::main, nullptr);
    EXPECT_FALSE(SessionAssistant::main->guidedMove);
}

}  // namespace

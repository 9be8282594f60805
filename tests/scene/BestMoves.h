#pragma once
// Plays a shipped level to its end the way a player plays it: on each quiet
// board the best-rated move (after `aim`, if any), dragged through the input,
// with `afterEach` run half a second after every drag.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/Level.h"
#include "board/Slot.h"
#include "bot/BoardReadiness.h"
#include "scene/ShippedGame.h"
#include "session/Move.h"
#include "session/SessionAssistant.h"

namespace scene_test {

inline bool Won(const ShippedGame& g) {
    return g.Settled("YouWin") || g.Settled("YouWinBestScore");
}

// The first shipped level that asks for `goal`, 0 if none does.
inline int FirstLevelWithGoal(const std::string& goal) {
    ShippedGame probe;  // the shipped levels, read as the game reads them
    for (const auto& [n, level] : Level::all)
        if (level->HasGoal(goal)) return n;
    return 0;
}

inline engine::Vector2 CellOnScreen(int2 cell) {
    return ShippedGame::BoardToScreen(Slot::GetSlot(cell)->transform().position());
}

// Whether the level came to an end (won or lost) within its moves.
inline bool PlayBestMoves(ShippedGame& g, const std::function<void(std::vector<Move>&)>& aim,
                          const std::function<void()>& afterEach) {
    while (!Won(g) && !g.Settled("YouLose") && SessionAssistant::main->movesCount > 0) {
        if (!g.RunUntil([] { return BoardIsReadyForMove(*SessionAssistant::main); }, 10)) break;
        if (Won(g)) break;
        std::vector<Move> moves = SessionAssistant::main->FindMoves();
        EXPECT_FALSE(moves.empty());
        if (moves.empty()) return false;
        if (aim) aim(moves);
        const Move& best = *std::max_element(
            moves.begin(), moves.end(), [](auto& a, auto& b) { return a.potencial < b.potencial; });
        g.Drag(CellOnScreen(best.from), CellOnScreen(best.to));
        g.Seconds(0.5f);
        if (afterEach) afterEach();
    }
    return g.RunUntil([&] { return Won(g) || g.Settled("YouLose"); }, 60);
}

}  // namespace scene_test

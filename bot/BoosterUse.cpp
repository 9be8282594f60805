/*
 * Checks the goals in the order moss, crates, drops and returns the first booster use that fits; a
 * goal whose cells offer nothing falls through to the next. The verdict on a lost level is
 * separate and reads only the result and the first star's score.
 */
#include "bot/BoosterUse.h"

#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "session/LevelResult.h"
#include "session/SessionAssistant.h"

namespace {

constexpr int kNearTheEnd = 2;

}  // namespace

std::optional<BoosterPlan> PlanBoardBooster(const SessionAssistant& session,
                                            const LevelProfile& level) {
    if (session.movesCount > kNearTheEnd) return std::nullopt;
    if (level.HasGoal("clear") && session.CanUseBooster(Booster::Hammer))
        for (Slot* s : Slot::AllLive())
            if (s->HasMoss()) return BoosterPlan{Booster::Hammer, s->coord, Side::Bottom};
    if (level.HasGoal("crates") && session.CanUseBooster(Booster::Hammer)) {
        const Slot* weakest = nullptr;
        // The comparison is strict, so among equal levels the cell that AllLive gives first is
        // kept.
        for (Slot* s : Slot::AllLive())
            if (IBlock* b = s->block.get(); b && (!weakest || b->level < weakest->block->level))
                weakest = s;
        if (weakest) return BoosterPlan{Booster::Hammer, weakest->coord, Side::Bottom};
    }
    if (level.HasGoal("drops") && session.CanUseBooster(Booster::FreeSwap)) {
        for (Slot* s : Slot::AllLive()) {
            const Chip* drop = s->chip();
            const Slot* below = (*s)[Side::Bottom];
            // The trade needs a drop that is not yet on an exit and, right under it, an unblocked
            // cell with a simple chip.
            if (!drop || drop->chipType != "Sugar" || s->sugarDropSlot || !below) continue;
            if (below->block || !below->chip() || below->chip()->chipType != "SimpleChip") continue;
            return BoosterPlan{Booster::FreeSwap, s->coord, Side::Bottom};
        }
    }
    return std::nullopt;
}

bool LostWithinReach(const LevelResult& result, const LevelProfile& level) {
    // Multiplying avoids a rounded quarter: with a first star at 1000, 250 points short passes
    // (1000) and 251 does not (1004).
    return result.pointsShort * 4 <= level.firstStarScore && result.cratesLeft <= 3 &&
           result.dropsLeft <= 1 && result.jellyLeft <= 3 && result.ordersLeft <= 6 &&
           result.mossLeft <= 3;
}

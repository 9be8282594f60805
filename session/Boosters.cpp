// The boosters in play: picking one, the hammer, the free swap (its exchange
// is the swap task's, PlayerSwap.cpp) and the extra moves the lost page offers.

#include "board/FieldAssistant.h"
#include "board/IBlock.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "map/ProfileAssistant.h"
#include "map/UserProfileUtils.h"
#include "session/SessionAssistant.h"
#include "ui/UIAssistant.h"
#include "view/GameCamera.h"

engine::CallbackList<Booster, Slot*> SessionAssistant::onBoosterUsed;

namespace {

int InHand(Booster b) {
    return ProfileAssistant::main ? ProfileAssistant::main->local_profile.BoosterCount(b) : 0;
}

}  // namespace

bool SessionAssistant::CanUseBooster(Booster b) const {
    // While the moss has its turn after a move no swap is taken, and no booster either.
    return isPlaying && iteraction && !onHold && !guidedMove && !swaping && !bonusRunning &&
           !spreadDue && movesCount > 0 && Chip::busyList.empty() && InHand(b) > 0;
}

bool SessionAssistant::SelectBooster(std::optional<Booster> b) {
    // The extra moves are not aimed at the board: only the lost page gives them.
    if (!b || b == selectedBooster || *b == Booster::ExtraMoves) {
        selectedBooster.reset();
        return !b || b == Booster::ExtraMoves ? !b : true;
    }
    // Picked while the board still moves is fine: only using it waits for rest.
    if (!isPlaying || !iteraction || guidedMove || InHand(*b) <= 0) return false;
    selectedBooster = b;
    return true;
}

void SessionAssistant::SpendBooster(Booster b, Slot* cell) {
    if (ProfileAssistant* owner = ProfileAssistant::main) {
        owner->local_profile.SpendBooster(b);
        // Kept at once: a booster spent is spent even if the game goes down now.
        UserProfileUtils::WriteProfileOnDevice(owner->local_profile);
    }
    boostersUsed[BoosterIndex(b)] += 1;
    if (selectedBooster == b) selectedBooster.reset();
    onBoosterUsed(b, cell);
}

bool SessionAssistant::UseHammer(Slot* cell) {
    if (!cell || !CanUseBooster(Booster::Hammer)) return false;
    IBlock* block = cell->block.get();
    Chip* chip = cell->chip();
    if (!block && (!chip || !chip->destroyable || chip->destroying)) return false;
    EndHint();
    chainStep = 0;
    // An event of its own: an obstacle takes one hit per event, and a bomb
    // born in the current one would refuse to go off.
    eventCount += 1;
    SpendBooster(Booster::Hammer, cell);
    // One layer: the moss covering the cell, or one hit of its crate.
    if (cell->BreakMoss()) {
    } else if (block) {
        block->BlockCrush(true);
    } else {
        chip->SetScore(1);
        chip->DestroyChip();
    }
    return true;
}

void SessionAssistant::FreeSwap(Chip* a, Chip* b) {
    StartTask(SwapByPlayerRoutine(a, b, false, false, true));
}

bool SessionAssistant::CanTakeExtraMoves() const {
    const LevelProfile* level = LevelProfile::main.get();
    return lost && !extraMovesTaken && level && level->limit > 0 && GameCamera::main &&
           GameCamera::main->playing && InHand(Booster::ExtraMoves) > 0;
}

bool SessionAssistant::TakeExtraMoves() {
    if (!CanTakeExtraMoves()) return false;
    extraMovesTaken = true;
    SpendBooster(Booster::ExtraMoves, nullptr);
    // The end of the session undone: the board is where the last move left it.
    movesCount += kExtraMoves;
    outOfLimit = false;
    reachedTheTarget = false;
    targetRoutineIsOver = false;
    limitationRoutineIsOver = false;
    result = LevelResult{};
    lost = false;
    isPlaying = true;
    StartSessionTasks();
    if (UIAssistant::main) UIAssistant::main->ShowPage("Field");
    return true;
}

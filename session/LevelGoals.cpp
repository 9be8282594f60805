// What a level asks besides the score: breaking every crate, bringing the drops
// out through the exits, clearing the jelly. The target task asks GoalsMet; the generators ask
// ReleaseSugarDrop before each new chip.

#include <algorithm>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

int SessionAssistant::CratesLeft() {
    // Asked every frame by the goal counter: counted in place, with no list made.
    int n = 0;
    for (auto& [coord, ref] : Slot::all)
        if (Slot* s = ref.get(); s && s->block.get()) ++n;
    return n;
}

int SessionAssistant::DropsLeft() const {
    const int target = LevelProfile::main ? LevelProfile::main->targetSugarDropsCount : 0;
    return std::max(0, target - sugarDropsCollected);
}

bool SessionAssistant::GoalsMet() const {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return true;
    if (level->HasGoal("crates") && CratesLeft() > 0) return false;
    if (level->HasGoal("drops") && DropsLeft() > 0) return false;
    if (level->HasGoal("jelly") && Slot::JellyLeft() > 0) return false;
    return true;
}

void SessionAssistant::SugarDropCollected() {
    sugarDropsCollected += 1;
}

bool SessionAssistant::ReleaseSugarDrop() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("drops")) return false;
    int onBoard = 0;
    for (auto& [coord, ref] : Slot::all)
        if (Slot* s = ref.get())
            if (Chip* c = s->chip(); c && c->chipType == "Sugar") ++onBoard;
    if (onBoard >= DropsLeft()) return false;
    return engine::Random::Rules().Value() < level->sugarDropRate;
}

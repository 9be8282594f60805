// What a level asks besides the score: breaking every crate, bringing the drops
// out through the exits. The target task asks GoalsMet; the generators ask
// ReleaseSugarDrop before each new chip.

#include <algorithm>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

int SessionAssistant::CratesLeft() {
    std::vector<Slot*> cells = Slot::AllLive();
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](Slot* s) { return s->block.get(); }));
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
    return true;
}

void SessionAssistant::SugarDropCollected() {
    sugarDropsCollected += 1;
}

bool SessionAssistant::ReleaseSugarDrop() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("drops")) return false;
    std::vector<Slot*> cells = Slot::AllLive();
    const int onBoard = static_cast<int>(std::count_if(cells.begin(), cells.end(), [](Slot* s) {
        Chip* c = s->chip();
        return c && c->chipType == "Sugar";
    }));
    if (onBoard >= DropsLeft()) return false;
    return engine::Random::Rules().Value() < level->sugarDropRate;
}

// What a level asks besides the score: breaking every crate, bringing the drops
// out through the exits, clearing the jelly, collecting the colours ordered, clearing the moss. The
// target task asks GoalsMet; the generators ask ReleaseSugarDrop before each new chip.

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
        if (Slot* s = ref.get(); s && s->block.get() && !s->HasMoss()) ++n;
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
    if (level->HasGoal("collect") && OrdersLeft() > 0) return false;
    if (level->HasGoal("clear") && Slot::MossLeft() > 0) return false;
    return true;
}

int SessionAssistant::OrderLeft(std::size_t i) const {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || i >= level->orders.size()) return 0;
    const ColourOrder& order = level->orders[i];
    const int got = chipsCollected[static_cast<std::size_t>(order.color)];
    return std::max(0, order.count - got);
}

int SessionAssistant::OrdersLeft() const {
    const LevelProfile* level = LevelProfile::main.get();
    int left = 0;
    for (std::size_t i = 0; level && i < level->orders.size(); ++i) left += OrderLeft(i);
    return left;
}

void SessionAssistant::ChipCollected(const Chip& chip) {
    if (chip.IsColored() && chip.id < static_cast<int>(chipsCollected.size()))
        chipsCollected[static_cast<std::size_t>(chip.id)] += 1;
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

/*
 * Computes one goal's number from the level's data or, when live with a session present, from what
 * the session and board have left. Awake finds the child objects, OnEnable sets the icon, number
 * and tick without a pop, and Update compares fresh values with the stored `shown` and `ticked`
 * and redraws on a change. GoalRow decides in its own OnEnable which counters are active and
 * spaces those evenly.
 */
#include "ui/GoalCounter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/SlotSettings.h"
#include "chips/Chip.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "session/SessionAssistant.h"
#include "ui/GoalText.h"

int GoalCounter::Count() const {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return 0;
    // The score goal gives its target even when live, so this number does not count down; Met
    // compares the score itself.
    if (goal == "score") return level->firstStarScore;
    SessionAssistant* session = SessionAssistant::main;
    if (goal == "crates")
        return live && session ? SessionAssistant::CratesLeft() : goaltext::CrateCount(*level);
    if (goal == "drops")
        return live && session ? session->DropsLeft() : level->targetSugarDropsCount;
    if (goal == "collect") {
        // A negative order, such as the default -1, is read as order 0.
        const std::size_t i = static_cast<std::size_t>(std::max(order, 0));
        if (i >= level->orders.size()) return 0;
        return live && session ? session->OrderLeft(i) : level->orders[i].count;
    }
    if (goal == "jelly") return live && session ? Slot::JellyLeft() : goaltext::JellyCount(*level);
    if (goal == "clear") return live && session ? Slot::MossLeft() : goaltext::MossCount(*level);
    return 0;
}

bool GoalCounter::Met() const {
    SessionAssistant* session = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    if (!live || !session || !level) return false;
    if (goal == "score") return session->score >= level->firstStarScore;
    // For the other goals nothing left means met. An order past the level's list also counts 0 and
    // so is met when live; GoalRow hides such counters.
    return Count() == 0;
}

void GoalCounter::Awake() {
    pop = GetComponent<engine::AnimationPlayer>();
    if (engine::GameObject* count = gameObject()->Find("Count"))
        label = count->GetComponent<engine::Text>();
    tick = gameObject()->Find("Tick");
}

namespace {

// The crate the icon draws: the strongest kind the level starts with, so the
// counter looks like what the player has to break.
std::string CrateIcon(const LevelProfile& level) {
    int strongest = 0;
    for (const SlotSettings& s : *level.slots)
        if (s.HasCrate()) strongest = std::max(strongest, s.block_level);
    // Capped at 2, so crates of level 1 and 3 give "block_2"; a level without crates gives
    // "block_0".
    return "block_" + std::to_string(std::min(strongest, 2));
}

}  // namespace

void GoalCounter::OnEnable() {
    if (goal == "crates")
        if (const LevelProfile* level = LevelProfile::main.get())
            if (engine::GameObject* icon = gameObject()->Find("Icon"))
                if (auto* image = icon->GetComponent<engine::Image>())
                    image->sprite = CrateIcon(*level);
    if (goal == "collect")
        if (const LevelProfile* level = LevelProfile::main.get();
            level && order >= 0 && order < static_cast<int>(level->orders.size()))
            if (engine::GameObject* icon = gameObject()->Find("Icon"))
                if (auto* image = icon->GetComponent<engine::Image>()) {
                    std::string colour =
                        Chip::ColorName(level->orders[static_cast<std::size_t>(order)].color);
                    // Needs a name that starts with an upper-case ASCII letter: 'R' - 'A' + 'a' is
                    // 'r', so "Red" would give "chip_red".
                    colour[0] = static_cast<char>(colour[0] - 'A' + 'a');
                    image->sprite = "chip_" + colour;
                }
    shown = Count();
    ticked = Met();
    if (engine::Text* t = label.get()) {
        t->text = std::to_string(shown);
        t->gameObject()->SetActive(!ticked);
    }
    if (engine::GameObject* o = tick.get()) o->SetActive(ticked);
}

void GoalCounter::Update() {
    if (!live) return;
    const int now = Count();
    const bool met = Met();
    if (now == shown && met == ticked) return;
    // A rise, such as 0 to 5, is redrawn without a pop. The second test is for the score goal,
    // whose number stays the same at the moment it is met.
    if (now < shown || (met && !ticked))
        if (engine::AnimationPlayer* p = pop.get()) p->Play("Pop");
    shown = now;
    ticked = met;
    if (engine::Text* t = label.get()) {
        t->text = std::to_string(shown);
        t->gameObject()->SetActive(!ticked);
    }
    if (engine::GameObject* o = tick.get()) o->SetActive(ticked);
}

void GoalRow::OnEnable() {
    const LevelProfile* level = LevelProfile::main.get();
    std::vector<engine::GameObject*> shownChildren;
    for (engine::GameObject* child : gameObject()->children()) {
        GoalCounter* counter = child->GetComponent<GoalCounter>();
        // Children without a counter keep whatever state they had and take no place in the row.
        if (!counter) continue;
        bool wanted =
            level && ((counter->goal == "score" && withScore) || level->HasGoal(counter->goal));
        // One counter per colour ordered.
        if (counter->goal == "collect")
            wanted = wanted && counter->order < static_cast<int>(level->orders.size());
        child->SetActive(wanted);
        if (wanted) shownChildren.push_back(child);
    }
    // size() is unsigned, so the size() - 1 below would wrap round to a huge number for an empty
    // row.
    if (shownChildren.empty()) return;
    // Centres the row on x = 0: three counters 150 apart start at -150 and stand at -150, 0 and
    // 150, while a single one stands at 0.
    const float start = -spacing * static_cast<float>(shownChildren.size() - 1) / 2;
    for (std::size_t i = 0; i < shownChildren.size(); ++i)
        if (auto* r = shownChildren[i]->GetComponent<engine::RectTransform>())
            r->anchoredPosition = {start + spacing * static_cast<float>(i), r->anchoredPosition.y};
}

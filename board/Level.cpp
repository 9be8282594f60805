/*
 * Keeps the level profiles by number: level objects add theirs on waking and then go, and choosing
 * a level makes the stored profile itself current, not a copy.
 */
#include "board/Level.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

std::map<int, std::shared_ptr<LevelProfile>> Level::all;

void Level::Awake() {
    if (profile) {
        // A level read from its file already has its number.
        if (profile->level < 1) profile->level = gameObject()->siblingIndex() + 1;
        all.emplace(profile->level, profile);  // an earlier registration stays
    }
    gameObject()->scene().Destroy(gameObject());
}

int Level::NextAfter(int level) {
    // With 1, 2 and 5 registered, 2 gives 5 and 5 gives 0.
    auto it = all.upper_bound(level);
    return it == all.end() ? 0 : it->first;
}

void Level::LoadLevel(int key) {
    if (CPanel::uiAnimation > 0) return;
    auto it = all.find(key);
    if (it == all.end()) return;
    LevelProfile::main = it->second;
    if (UIAssistant::main) UIAssistant::main->ShowPage("LevelSelectedPopup");
}

/*
 * Fills the table of level numbers as Level objects wake, and makes a chosen level's profile the
 * current one.
 */
#include "board/Level.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

std::map<int, std::shared_ptr<LevelProfile>> Level::all;

void Level::Awake() {
    if (profile) {
        // The third sibling has index 2 and becomes level 3.
        profile->level = gameObject()->siblingIndex() + 1;
        all.emplace(profile->level, profile);  // an earlier registration stays
    }
    gameObject()->scene().Destroy(gameObject());
}

void Level::LoadLevel(int key) {
    if (CPanel::uiAnimation > 0) return;
    auto it = all.find(key);
    if (it == all.end()) return;
    // Set before the page is shown, so it opens with the new level current.
    LevelProfile::main = it->second;
    if (UIAssistant::main) UIAssistant::main->ShowPage("LevelSelectedPopup");
}

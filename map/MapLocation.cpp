/*
 * Puts the level buttons on one map picture when it starts. Start makes itself known to the level
 * map before it creates the buttons, and the ends and the button folder are looked up by child
 * name. An anchor's place under "Buttons" decides its level: the child at index 0 is level 1, the
 * one at index 4 is level 5.
 */
#include "map/MapLocation.h"

#include "board/Level.h"
#include "content/ContentAssistant.h"
#include "engine/Log.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "ui/btnPlay.h"

void MapLocation::Start() {
    btnPlay::isMap = true;
    // Copies of the location keep references to the template's ends; find
    // this copy's own by name.
    if (!nextLocationConnector || nextLocationConnector->isTemplate())
        nextLocationConnector = gameObject()->Find("NextLocationConnector");
    if (!previousLocationConnector || previousLocationConnector->isTemplate())
        previousLocationConnector = gameObject()->Find("PreviousLocationConnector");
    if (LevelMap::main) {
        LevelMap::main->location = this;
        map = LevelMap::main;
    }
    CreateButtons();
}

int MapLocation::GetLevelCount() const {
    engine::GameObject* buttons = gameObject()->Find("Buttons");
    return buttons ? buttons->childCount() : 0;
}

void MapLocation::CreateButtons() {
    engine::GameObject* buttons = gameObject()->Find("Buttons");
    if (!buttons) {
        engine::Log::Error("I can't find Buttons folder");
        return;
    }
    const int n = GetLevelCount();
    for (int i = 0; i < n; ++i) {
        if (i >= buttons->childCount()) break;
        engine::GameObject* anchor = buttons->GetChild(i);
        if (!anchor) break;
        const int level = i + 1;
        // A level missing from the folder leaves its place empty; the rest keep theirs.
        if (!Level::all.contains(level)) continue;
        // Without the assistant or its button no later anchor could be filled either, so the loop
        // ends here.
        if (!ContentAssistant::main) break;
        engine::GameObject* o = ContentAssistant::main->GetItem("LevelButton");
        if (!o) break;
        o->SetParent(anchor, false);
        o->transform().localPosition = {0, 0, 0};
        o->layer = anchor->layer;
        auto* button = o->GetComponent<LevelButton>();
        if (!button) continue;
        // The number goes in before Initialize, so that the button already knows its level there.
        button->level = level;
        button->Initialize();
    }
}

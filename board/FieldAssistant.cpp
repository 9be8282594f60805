/*
 * Publishes the manager through a static pointer, which only its current holder clears, and
 * empties the static registries that would otherwise carry over into another game.
 */
#include "board/FieldAssistant.h"

#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"

FieldAssistant* FieldAssistant::main = nullptr;

void FieldAssistant::Awake() {
    main = this;
}

void FieldAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void FieldAssistant::ForgetTheBoard() {
    Slot::all.Clear();
    Slot::folder = nullptr;
    Chip::busyList.clear();
    Chip::gravityBlockers.clear();
    Level::all.clear();
    LevelProfile::main.reset();
}

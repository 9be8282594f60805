#include "map/StarLevelButton.h"

#include "board/FieldAssistant.h"
#include "ui/CPanel.h"

void StarLevelButton::OnClick() {
    // A popup still sliding in or out would be cut off by the level start.
    if (CPanel::uiAnimation > 0) return;
    if (FieldAssistant::main) FieldAssistant::main->StartLevel();
}

bool StarLevelButton::Invoke(std::string_view operation, const std::any&) {
    if (operation != "OnClick") return false;
    OnClick();
    return true;
}

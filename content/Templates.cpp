#include "content/Templates.h"

#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "content/ContentAssistant.h"
#include "engine/Scene.h"

void RegisterTemplates(ContentAssistant& content) {
    RegisterCellTemplates(content);
    content.Initialize();
}

void RegisterCellTemplates(ContentAssistant& content) {
    engine::GameObject* cell = content.gameObject()->scene().CreateTemplate("SlotEmpty");
    cell->AddComponent<Slot>();
    cell->AddComponent<SlotGravity>();
    content.cItems.push_back({cell, "Board"});
}

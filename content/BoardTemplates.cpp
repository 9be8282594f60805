// The board's templates: the cell, the outline piece along the board's edge,
// the obstacle and the effect of its destruction.

#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "content/ContentAssistant.h"
#include "content/ProjectParameters.h"
#include "content/Templates.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Drawing order on the board, back to front; chips draw between outlines and obstacles.
constexpr int kCellOrder = 0;
constexpr int kOutlineOrder = 1;

engine::GameObject* NewTemplate(ContentAssistant& content, const std::string& key) {
    engine::GameObject* t = content.gameObject()->scene().CreateTemplate(key);
    content.cItems.push_back({t, "Board"});
    return t;
}

engine::SpriteRenderer* AddSprite(engine::GameObject* t, const char* sprite, int order) {
    auto* sr = t->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    return sr;
}

}  // namespace

void RegisterBoardTemplates(ContentAssistant& content) {
    const float cell = ProjectParameters::main ? ProjectParameters::main->slot_offset : 0.7f;

    // The cell. Its collider answers the point query of a touch with the cell.
    engine::GameObject* slot = NewTemplate(content, "SlotEmpty");
    slot->AddComponent<Slot>();
    slot->AddComponent<SlotGravity>();
    AddSprite(slot, "cell", kCellOrder);
    slot->AddComponent<engine::BoxCollider2D>()->size = {cell, cell};

    // A piece of the board's edge, standing upright; the construction turns
    // the top and bottom pieces.
    engine::GameObject* outline = NewTemplate(content, "Outline");
    AddSprite(outline, "outline", kOutlineOrder);
}

/*
 * Gives chips, bombs and blocks a simple way to be destroyed or crushed and registers templates
 * for them with the content assistant. The three chip kinds share one destruction coroutine that
 * runs over several frames. To find what a blast reaches, chips append themselves to one vector
 * that is passed by reference from chip to chip.
 */
#include "game/StandInKinds.h"

#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "content/ContentAssistant.h"
#include "engine/Scene.h"

namespace {

engine::FrameTask PlainDestruction(Chip* c) {
    // Busy covers the wait and the removal from the parent, not the animation after it. The object
    // stays until the clip has ended, and goes right away if the clip is not playing.
    c->setBusy(true);
    co_await engine::WaitSeconds(0.1);
    c->ParentRemove();
    c->setBusy(false);
    c->Play("Destroying");
    while (c->IsPlaying("Destroying")) co_await engine::NextFrame();
    c->gameObject()->scene().Destroy(c->gameObject());
}

template <class Kind>
void AddChipTemplate(ContentAssistant& content, const std::string& key, int id,
                     const std::string& type = "") {
    // A key that already has a template keeps it; new ones fill the gaps.
    if (content.GetTemplate(key)) return;
    engine::GameObject* t = content.gameObject()->scene().CreateTemplate(key);
    t->AddComponent<Chip>()->id = id;
    Kind* k = t->AddComponent<Kind>();
    // The constexpr test drops the assignment for the other kinds, which therefore need no type
    // member.
    if constexpr (std::is_same_v<Kind, StandInChip>)
        if (!type.empty()) k->type = type;
    content.cItems.push_back({t, "StandIn"});
}

}  // namespace

engine::FrameTask StandInChip::Destroying() {
    return PlainDestruction(chip());
}
engine::FrameTask StandInBomb::Destroying() {
    return PlainDestruction(chip());
}
engine::FrameTask StandInCrossBomb::Destroying() {
    return PlainDestruction(chip());
}

std::vector<Chip*>& StandInChip::GetDangeredChips(std::vector<Chip*>& stack) {
    stack.push_back(chip());
    return stack;
}

std::vector<Chip*>& StandInBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    if (std::find(stack.begin(), stack.end(), self) == stack.end()) stack.push_back(self);
    if (Slot* s = self->slot.get())
        for (Side side : Utils::allSides)
            if (Slot* n = (*s)[side]; n && n->chip()) n->chip()->GetDangeredChips(stack);
    return stack;
}

std::vector<Chip*>& StandInCrossBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    // The stack doubles as the visited list: a cross bomb puts itself in before it calls others
    // and returns at once if found there, so two in one row do not call each other forever.
    // Without a slot there is no cell to start from, and nothing is added.
    if (std::find(stack.begin(), stack.end(), self) != stack.end() || !self->slot) return stack;
    stack.push_back(self);
    // Works outwards up to 11 cells each way. A missing slot or chip is skipped and does not end
    // the arm, so chips behind a gap are reached.
    for (int d = 1; d <= 11; ++d)
        for (Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom})
            if (Slot* s = Slot::GetSlot(self->slot->coord + Utils::SideOffset(side) * d);
                s && s->chip())
                s->chip()->GetDangeredChips(stack);
    return stack;
}

int StandInCrossBomb::GetPotencial() {
    // Row and column share the bomb's own cell, hence the - 1: a 9 by 8 board gives 16.
    return LevelProfile::main ? LevelProfile::main->width + LevelProfile::main->height - 1 : 1;
}

void StandInBlock::BlockCrush(bool /*force*/) {
    ++hits;
    // Level 0 falls at the first hit, level 2 at the third: 2, 1, 0, -1.
    if (--level >= 0) return;
    // The slot is cleared at once because the object itself lasts until the end of the frame.
    if (Slot* s = slot.get()) s->block = nullptr;
    gameObject()->scene().Destroy(gameObject());
}

void AddStandInTemplates(ContentAssistant& content) {
    for (int i = 0; i < 6; ++i) {
        // The index is both the colour's place in the list and the chip's id, so key and id must
        // stay in step.
        const std::string& colour = Chip::chipTypes[static_cast<std::size_t>(i)];
        AddChipTemplate<StandInChip>(content, "SimpleChip" + colour, i);
        AddChipTemplate<StandInBomb>(content, "SimpleBomb" + colour, i);
        AddChipTemplate<StandInCrossBomb>(content, "CrossBomb" + colour, i);
    }
    // These two share the uncoloured id, so the type text tells them apart.
    AddChipTemplate<StandInChip>(content, "Stone", Chip::uncoloredId, "Stone");
    AddChipTemplate<StandInChip>(content, "Sugar", Chip::uncoloredId, "Sugar");
    if (!content.GetTemplate("Block")) {
        engine::GameObject* t = content.gameObject()->scene().CreateTemplate("Block");
        t->AddComponent<StandInBlock>();
        content.cItems.push_back({t, "StandIn"});
    }
}

/*
 * Makes chips from content templates and puts them into cells, and passes hits on to obstacles.
 * The colour and kind functions only work out a template key and an object name; MakeChip then
 * does the creating, checking and placing. Replacing a chip relies on destruction being delayed,
 * so the old chip can still give its position to the new one.
 */
#include <algorithm>
#include <vector>

#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "content/ContentAssistant.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

// Returns null after logging an error if the template, its Chip or the cell is missing. The cell
// is written last, so a failure leaves its present chip in place.
Chip* FieldAssistant::MakeChip(const std::string& key, const std::string& name, int2 coord,
                               engine::Vector3 position) {
    ContentAssistant* content = ContentAssistant::main;
    engine::GameObject* o = content ? content->GetItem(key, position) : nullptr;
    if (!o) {
        engine::Log::Error("no chip template \"" + key + "\"");
        return nullptr;
    }
    o->name = name;
    Chip* chip = o->GetComponent<Chip>();
    Slot* slot = Slot::GetSlot(coord);
    if (!chip || !slot) {
        engine::Log::Error(!chip ? "template \"" + key + "\" has no Chip"
                                 : "no cell at " + coord.ToString() + " for \"" + key + "\"");
        // The object already exists in the scene by now, so it is removed rather than left without
        // a cell.
        o->scene().Destroy(o);
        return nullptr;
    }
    // A chip that replaces another starts exactly where the other one is.
    if (Chip* old = slot->chip()) o->transform().setPosition(old->transform().position());
    slot->setChip(chip);
    return chip;
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, engine::Vector3 position) {
    int r = engine::Random::Rules().Range(0, field.colorCount);
    // The draw picks a position among the level's colours and the mask turns it into a colour id:
    // with r = 2 and colorMask[2] = 4 the chip gets id 4. The clamp keeps the index inside the
    // mask; without a session the draw itself is the id.
    int id = SessionAssistant::main
                 ? SessionAssistant::main
                       ->colorMask[static_cast<std::size_t>(std::clamp(r, 0, Chip::colorCount - 1))]
                 : r;
    return GetNewSimpleChip(coord, position, id);
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, engine::Vector3 position, int id) {
    const std::string& colour = Chip::ColorName(id);
    return MakeChip("SimpleChip" + colour, "Chip_" + colour, coord, position);
}

Chip* FieldAssistant::GetNewCrossBomb(int2 coord, engine::Vector3 position, int id) {
    const std::string& colour = Chip::ColorName(id);
    return MakeChip("CrossBomb" + colour, "CrossBomb_" + colour, coord, position);
}

Chip* FieldAssistant::GetSugarChip(int2 coord, engine::Vector3 position) {
    return MakeChip("Sugar", "Sugar", coord, position);
}

Chip* FieldAssistant::GetNewStone(int2 coord, engine::Vector3 position) {
    return MakeChip("Stone", "Stone", coord, position);
}

Chip* FieldAssistant::GetNewBomb(int2 coord, const std::string& powerup, engine::Vector3 position,
                                 int id) {
    const ChipInfo* info =
        SessionAssistant::main ? SessionAssistant::main->FindChipInfo(powerup) : nullptr;
    if (!info) return nullptr;
    std::string key = info->contentName;
    // Only coloured kinds have a colour in their key, so `id` has no effect on the others.
    if (info->color) key += Chip::ColorName(id);
    return MakeChip(key, key, coord, position);
}

Chip* FieldAssistant::AddPowerup(int2 coord, const std::string& powerup) {
    Slot* cell = Slot::GetSlot(coord);
    if (!cell) return nullptr;
    // A kind nobody knows must not cost the cell its chip.
    if (!SessionAssistant::main || !SessionAssistant::main->FindChipInfo(powerup)) return nullptr;
    Chip* old = cell->chip();
    // An empty cell has no colour to pass on, so one is drawn from all colours, not just the
    // level's.
    int id = old ? old->id : engine::Random::Rules().Range(0, Chip::colorCount);
    // The old chip still reads as present until the end of the frame, so the
    // new one takes its place and its position.
    if (old) old->gameObject()->scene().Destroy(old->gameObject());
    return GetNewBomb(cell->coord, powerup, cell->transform().position(), id);
}

void FieldAssistant::AddPowerup(const std::string& powerup) {
    std::vector<Chip*> resting;
    for (Chip* c : gameObject()->scene().FindObjectsOfType<Chip>())
        if (c->chipType == "SimpleChip" && !c->busy()) resting.push_back(c);
    // With no resting plain chip nothing changes.
    if (resting.empty()) return;
    Chip* target = Utils::GetRandom(resting);
    if (Slot* cell = target->slot.get()) AddPowerup(cell->coord, powerup);
}

// Neighbours are hit before the cell itself. They must allow hits from the side, even when `force`
// is set; the cell's own obstacle is not asked.
void FieldAssistant::BlockCrush(int2 coord, bool radius, bool force) {
    if (radius)
        for (Side side : Utils::straightSides)
            if (Slot* n = Slot::GetSlot(coord + side);
                n && n->block && n->block->CanBeCrushedByNearSlot())
                n->block->BlockCrush(force);
    if (Slot* s = Slot::GetSlot(coord); s && s->block) s->block->BlockCrush(force);
}

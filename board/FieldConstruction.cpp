#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Pair.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "content/ContentAssistant.h"
#include "content/ProjectParameters.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/ClipArea.h"
#include "engine/render/SpriteRenderer.h"
#include "session/SessionAssistant.h"

namespace {

// Over the cells, under the chips.
constexpr int kExitMarkOrder = 2;

std::string CoordName(int2 c) {
    return std::to_string(c.x) + "x" + std::to_string(c.y);
}

// The starting chip of a cell record; a kind the chip table does not know places none.
void MakeStartingChip(const SlotSettings& s, Slot* slot) {
    const ChipInfo* info = SessionAssistant::main->FindChipInfo(s.chip);
    if (!info) return;
    std::string key = info->contentName;
    if (info->color) key += Chip::ColorName(s.color_id);
    engine::GameObject* o = ContentAssistant::main->GetItem(key, slot->transform().position());
    Chip* chip = o ? o->GetComponent<Chip>() : nullptr;
    if (!chip) {
        engine::Log::Error("no chip template \"" + key + "\" for cell " + s.position.ToString());
        if (o) o->scene().Destroy(o);
        return;
    }
    o->name = key;
    slot->setChip(chip);
}

// A drops level starts with a drop in view, so the player sees at once what
// to bring down: unless the level places its own, one plain chip gives way to
// a drop. It is the one with the longest way
// down to an exit below it in its column (so it never falls straight out),
// then the one nearest the middle, then the leftmost. Chosen from the level
// alone, so it draws nothing at random.
void PlaceAStartingDrop(Field& field) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || !level->HasGoal("drops") || level->targetSugarDropsCount <= 0) return;
    SlotSettings* best = nullptr;
    int bestWay = 0;
    auto offCentre = [&field](const SlotSettings& c) {
        return std::abs(2 * c.position.x - (field.width - 1));
    };
    std::vector<int2> exits;
    for (const auto& [position, s] : field.slots) {
        if (s.chip == "Sugar") return;
        if (s.sugarDropSlot) exits.push_back(position);
    }
    for (auto& [position, s] : field.slots) {
        if (s.chip != "SimpleChip" || !s.block_type.empty() || s.sugarDropSlot) continue;
        // The nearest exit below, in the same column.
        int way = 0;
        for (int2 below : exits)
            if (below.x == position.x && below.y < position.y &&
                (way == 0 || position.y - below.y < way))
                way = position.y - below.y;
        if (way == 0) continue;
        if (!best || way > bestWay ||
            (way == bestWay &&
             (offCentre(s) < offCentre(*best) ||
              (offCentre(s) == offCentre(*best) && s.position.x < best->position.x)))) {
            best = &s;
            bestWay = way;
        }
    }
    if (best) best->chip = "Sugar";
}

// Under each exit of a drops level, an arrow out of the board: where the drops leave.
void MarkExit(Slot* slot, float offset) {
    engine::GameObject* o =
        slot->gameObject()->scene().CreateObject("ExitMark", slot->gameObject());
    o->transform().localPosition = {0, -offset * 0.72f, 0};
    o->transform().localScale = {0.6f, 0.6f, 1};
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "exit_arrow";
    sprite->sortingOrder = kExitMarkOrder;
    // Beyond the cells, past the board's clip.
    sprite->clipped = false;
}

}  // namespace

void FieldAssistant::RemoveField() {
    if (engine::GameObject* folder = Slot::folder.get()) folder->scene().Destroy(folder);
}

engine::FrameTask FieldAssistant::CreateField() {
    return Construct(true, true);
}

void FieldAssistant::BuildField() {
    StartTask(Construct(false, false));
}

IBlock* FieldAssistant::PlaceBlock(const std::string& type, int level, Slot* slot) {
    engine::GameObject* o =
        ContentAssistant::main ? ContentAssistant::main->GetItem(type) : nullptr;
    IBlock* block = o ? o->GetComponent<IBlock>() : nullptr;
    if (!block) {
        engine::Log::Error("no obstacle template \"" + type + "\" for cell " +
                           slot->coord.ToString());
        if (o) o->scene().Destroy(o);
        return nullptr;
    }
    o->SetParent(slot->gameObject(), true);
    o->transform().localPosition = engine::Vector3::zero();
    o->name = type + "_" + CoordName(slot->coord);
    slot->block = block;
    block->slot = slot;
    block->level = level;
    block->Initialize();
    return block;
}

engine::FrameTask FieldAssistant::Construct(bool paced, bool fresh) {
    RemoveField();
    if ((fresh && !LevelProfile::main) || !SessionAssistant::main || !ContentAssistant::main) {
        engine::Log::Error("a board needs a level, the session and the content");
        co_return;
    }
    if (fresh) field = Field(LevelProfile::main->GetClone());
    PlaceAStartingDrop(field);

    engine::Scene& scene = gameObject()->scene();
    engine::GameObject* folder = scene.CreateObject("Slots");
    Slot::folder = folder;
    Slot::all.Clear();
    // Ends the construction when the board is removed, or replaced by a newer
    // one, while it is still growing.
    const engine::Ref<engine::GameObject> mine = folder;
    auto superseded = [&mine] { return !mine || Slot::folder != mine; };

    const float offset = ProjectParameters::Current().slot_offset;
    const engine::Vector3 extent(static_cast<float>(field.width - 1) * offset,
                                 static_cast<float>(field.height - 1) * offset, 0);
    // Chips show only over the board: those arriving above its top edge, or
    // thrown past its sides, are cut at the edge of the cells.
    folder->AddComponent<engine::ClipArea>()->rect = {
        -(extent.x + offset) * 0.5f, -(extent.y + offset) * 0.5f,
        static_cast<float>(field.width) * offset, static_cast<float>(field.height) * offset};

    // Cells go in the level's own order.
    for (const auto& [position, s] : field.slots) {
        if (paced) co_await engine::NextFrame();
        if (superseded()) co_return;

        engine::Vector3 at =
            engine::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0) *
                offset -
            extent * 0.5f;
        engine::GameObject* o = ContentAssistant::main->GetItem("SlotEmpty", at);
        Slot* slot = o ? o->GetComponent<Slot>() : nullptr;
        if (!slot) {
            engine::Log::Error("the content has no cell template \"SlotEmpty\"");
            co_return;
        }
        o->name = "Slot_" + CoordName(position);
        o->SetParent(folder, true);
        // A chequered board: every other cell shows the alternate picture.
        if (((position.x + position.y) & 1) != 0)
            if (auto* sr = o->GetComponent<engine::SpriteRenderer>()) sr->sprite = "cell_alt";
        slot->coord = position;
        slot->sugarDropSlot = s.sugarDropSlot;
        Slot::all.Add(position, slot);

        if (s.generator) o->AddComponent<SlotGenerator>();
        if (s.jelly > 0) slot->SetJelly(s.jelly);
        if (!s.block_type.empty()) PlaceBlock(s.block_type, s.block_level, slot);
        if (!s.chip.empty() && (!slot->block || slot->block->CanItContainChip()))
            MakeStartingChip(s, slot);
        if (s.sugarDropSlot && LevelProfile::main && LevelProfile::main->HasGoal("drops"))
            MarkExit(slot, offset);
    }

    Slot::Initialize();

    // One outline piece per border between a cell and no cell; a border is the
    // unordered pair of the two coordinates, so none is made twice.
    std::vector<PairOf<int2>> made;
    for (Slot* slot : Slot::AllLive()) {
        for (Side side : Utils::straightSides) {
            if ((*slot)[side]) continue;
            PairOf<int2> pair(slot->coord, slot->coord + Utils::SideOffset(side));
            if (std::find(made.begin(), made.end(), pair) != made.end()) continue;
            if (paced) co_await engine::NextFrame();
            if (superseded()) co_return;
            engine::GameObject* o = ContentAssistant::main->GetItem("Outline");
            if (o) {
                o->SetParent(slot->gameObject(), true);
                o->transform().localPosition =
                    engine::Vector3(static_cast<float>(Utils::SideOffsetX(side)),
                                    static_cast<float>(Utils::SideOffsetY(side)), 0) *
                    0.353f;
                o->name = std::string("Outline_") + StraightSideName(side);
                if (side == Side::Top || side == Side::Bottom)
                    o->transform().localEulerAngles.z += 90.0f;
            }
            made.push_back(pair);
        }
    }

    SlotGravity::Reshading();
    if (paced) co_await engine::NextFrame();
}

#include "board/Slot.h"

#include "board/Utils.h"
#include "chips/Chip.h"
#include "chips/ScoreBubble.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

OrderedDictionary<int2, engine::Ref<Slot>> Slot::all;
engine::Ref<engine::GameObject> Slot::folder;

void Slot::Awake() {
    slotGravity = GetComponent<SlotGravity>();
}

void Slot::setChip(Chip* c) {
    if (Chip* old = _chip.get()) old->slot = nullptr;
    if (!c) {
        _chip = nullptr;
        return;
    }
    _chip = c;
    c->gameObject()->SetParent(gameObject(), true);
    // Writing a chip that was already here cleared its slot above, so this only
    // empties the cell it came from.
    if (Slot* from = c->slot.get()) from->setChip(nullptr);
    c->slot = this;
}

Slot* Slot::GetSlot(int2 position) {
    const engine::Ref<Slot>* s = all.Find(position);
    return s ? s->get() : nullptr;
}

Slot* Slot::GetSlot(int x, int y, int /*z*/) {
    return GetSlot(int2(x, y));
}

std::vector<Slot*> Slot::AllLive() {
    std::vector<Slot*> out;
    out.reserve(all.size());
    for (auto& [coord, ref] : all)
        if (Slot* s = ref.get()) out.push_back(s);
    return out;
}

void Slot::Initialize() {
    if (engine::Scene* scene = engine::Scene::current())
        for (Slot* s : scene->FindObjectsOfType<Slot>())
            if (!all.ContainsKey(s->coord)) all.Add(s->coord, s);

    std::vector<Slot*> cells = AllLive();
    for (Slot* s : cells) {
        for (Side side : Utils::allSides) s->nearSlot[side] = GetSlot(s->coord + side);
        s->nearSlot[Side::Null] = nullptr;
        for (Side side : Utils::straightSides) s->wallMask[side] = false;
    }
    for (Slot* s : cells) {
        if (!s->slotGravity) continue;
        Side g = s->slotGravity->gravityDirection;
        if (Slot* n = (*s)[g]; n && n->slotGravity)
            n->slotGravity->fallingDirection = Utils::MirrorSide(g);
    }
}

void Slot::SetWall(Side side) {
    wallMask[side] = true;
    for (Side s : Utils::straightSides) {
        if (!wallMask[s]) continue;
        if (Slot* n = (*this)[s]) n->nearSlot[Utils::MirrorSide(s)] = nullptr;
        nearSlot[s] = nullptr;
    }
    for (Side s : Utils::slantedSides) {
        if (!wallMask[Utils::SideHorizontal(s)] || !wallMask[Utils::SideVertical(s)]) continue;
        if (Slot* n = (*this)[s]) n->nearSlot[Utils::MirrorSide(s)] = nullptr;
        nearSlot[s] = nullptr;
    }
}

bool Slot::GetShadow() const {
    return slotGravity ? slotGravity->shadow : false;
}

bool Slot::GetChipShadow() const {
    // Walk up the feeding chain. A chip met counts only when its cell falls along
    // the step just taken, which links made by Initialize never do.
    const Slot* at = this;
    for (int i = 0; i < 40; ++i) {
        Side step = at->slotGravity ? at->slotGravity->fallingDirection : Side::Null;
        Slot* next = (*at)[step];
        if (!next || next->block) return false;
        if (next->chip() && next->slotGravity && next->slotGravity->gravityDirection == step)
            return true;
        at = next;
    }
    return false;
}

void Slot::SetScore(float s) {
    ScoreBubble::Bubbling(SessionAssistant::AddScore(s), gameObject());
}

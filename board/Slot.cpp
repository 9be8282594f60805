/*
 * Keeps the registry of cells, the links between neighbours and the tie between a cell and its
 * chip. Initialize registers the scene's cells, links them and derives the falling directions.
 * SetWall then cuts links, so it has to come after Initialize, which would restore them and clear
 * the straight walls. Lookups by coordinate go through a grid that MakeGrid builds again once the
 * registry's version has moved on.
 */
#include "board/Slot.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "board/Utils.h"
#include "chips/Chip.h"
#include "chips/ScoreBubble.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

OrderedDictionary<int2, engine::Ref<Slot>> Slot::all;
engine::Ref<engine::GameObject> Slot::folder;
std::uint64_t Slot::linksVersion = 0;
Slot::CellGrid Slot::grid_;

const Slot::CellGrid& Slot::MakeGrid() {
    CellGrid& g = grid_;
    g.version = Slot::all.version();
    // With no cells the zero size stays, and GetSlot finds every coordinate out of range.
    g.w = g.h = 0;
    g.sparse = false;
    g.at.clear();
    if (Slot::all.empty()) return g;
    int x1 = INT_MIN, y1 = INT_MIN;
    g.x0 = g.y0 = INT_MAX;
    for (auto& [coord, ref] : Slot::all) {
        g.x0 = std::min(g.x0, coord.x), g.y0 = std::min(g.y0, coord.y);
        x1 = std::max(x1, coord.x), y1 = std::max(y1, coord.y);
    }
    const long w = static_cast<long>(x1) - g.x0 + 1, h = static_cast<long>(y1) - g.y0 + 1;
    // Beyond 65536 places a few far-apart cells would need a huge table, so GetSlot looks them up
    // by hash instead.
    if (w * h > 1L << 16) {
        g.sparse = true;
        return g;
    }
    g.w = static_cast<int>(w), g.h = static_cast<int>(h);
    // Row by row, with -1 for a hole: for x 2 to 4 and y 0 to 1 the width is 3, and cell (3, 1)
    // lands at 1 * 3 + 1 = 4.
    g.at.assign(static_cast<std::size_t>(w * h), -1);
    for (std::size_t i = 0; i < Slot::all.size(); ++i) {
        const int2 c = Slot::all.at(i).first;
        g.at[static_cast<std::size_t>((c.y - g.y0) * g.w + (c.x - g.x0))] =
            static_cast<std::int32_t>(i);
    }
    return g;
}

Slot* Slot::GetSparseSlot(int2 position) {
    const engine::Ref<Slot>* s = all.Find(position);
    return s ? s->get() : nullptr;
}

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
    // Set last, because emptying the old cell resets the chip's slot to none.
    c->slot = this;
}

std::vector<Slot*> Slot::AllLive() {
    std::vector<Slot*> out;
    out.reserve(all.size());
    for (auto& [coord, ref] : all)
        if (Slot* s = ref.get()) out.push_back(s);
    return out;
}

std::optional<Slot::Span> Slot::CentreSpan() {
    std::optional<Span> span;
    for (auto& [coord, ref] : all) {
        Slot* s = ref.get();
        if (!s) continue;
        const engine::Vector3 p = s->transform().position();
        // The first live cell seeds all four edges, so the origin is not drawn into the span.
        if (!span) span = Span{p.x, p.y, p.x, p.y};
        span->left = std::min(span->left, p.x);
        span->right = std::max(span->right, p.x);
        span->bottom = std::min(span->bottom, p.y);
        span->top = std::max(span->top, p.y);
    }
    return span;
}

void Slot::Initialize() {
    // Registration comes before linking, since GetSlot finds only registered cells. Of two cells
    // with one coordinate, the first registered stays.
    if (engine::Scene* scene = engine::Scene::current())
        for (Slot* s : scene->FindObjectsOfType<Slot>())
            if (!all.ContainsKey(s->coord)) all.Add(s->coord, s);

    ++linksVersion;
    std::vector<Slot*> cells = AllLive();
    for (Slot* s : cells) {
        for (Side side : Utils::allSides) s->nearSlot[side] = GetSlot(s->coord + side);
        s->nearSlot[Side::Null] = nullptr;
        for (Side side : Utils::straightSides) s->wallMask[side] = false;
    }
    for (Slot* s : cells) {
        if (!s->slotGravity) continue;
        // A cell falling to Bottom makes the one below receive from Top. Where two cells fall into
        // the same neighbour, the later in registry order decides.
        Side g = s->slotGravity->gravityDirection;
        if (Slot* n = (*s)[g]; n && n->slotGravity)
            n->slotGravity->fallingDirection = Utils::MirrorSide(g);
    }
}

void Slot::SetWall(Side side) {
    ++linksVersion;
    wallMask[side] = true;
    for (Side s : Utils::straightSides) {
        if (!wallMask[s]) continue;
        // The link is cut from both ends, or a chip could still cross from the neighbour's side.
        if (Slot* n = (*this)[s]) n->nearSlot[Utils::MirrorSide(s)] = nullptr;
        nearSlot[s] = nullptr;
    }
    // A diagonal closes only when both straight sides next to it are walled: Top and Right
    // together cut TopRight, while Top alone leaves it open.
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
    // The limit of 40 steps ends the walk even if the links form a loop. A cell with no falling
    // direction ends it too, as the Null side has no neighbour.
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

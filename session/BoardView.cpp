#include "session/BoardView.h"

#include <unordered_map>

#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"

void BoardView::ReadLinks() {
    registryVersion_ = Slot::all.version();
    linksVersion_ = Slot::linksVersion;
    cells.assign(Slot::all.size(), Cell{});
    refs_.clear();
    std::unordered_map<const Slot*, std::int16_t> index;
    for (std::size_t i = 0; i < Slot::all.size(); ++i) {
        refs_.push_back(Slot::all.at(i).second);
        if (Slot* s = refs_.back().get()) index.emplace(s, static_cast<std::int16_t>(i));
    }
    // A link may lead to a cell the registry does not list; it is appended.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i].near.fill(kNone);
        Slot* s = refs_[i].get();
        if (!s) continue;
        for (Side side : Utils::allSides) {
            Slot* n = (*s)[side];
            if (!n) continue;
            auto [it, added] = index.emplace(n, static_cast<std::int16_t>(cells.size()));
            if (added) {
                refs_.emplace_back(n);
                cells.push_back(Cell{});
                cells.back().listed = false;
            }
            cells[i].near[static_cast<std::size_t>(side)] = it->second;
        }
    }
}

void BoardView::Read() {
    if (registryVersion_ != Slot::all.version() || linksVersion_ != Slot::linksVersion) ReadLinks();
    const bool quiet = Chip::busyList.empty();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Cell& c = cells[i];
        c.slot = refs_[i].get();
        c.chip = c.slot ? c.slot->chip() : nullptr;
        c.block = c.slot && c.slot->block;
        c.colour = c.chip && c.chip->IsMatcheble(quiet) ? c.chip->id : kNoMatch;
    }
    potentials_.assign(cells.size(), INT32_MIN);
    trial = false;
}

void BoardView::ReadColour(std::size_t i) {
    Cell& c = cells[i];
    c.colour = c.chip && c.chip->IsMatcheble() ? c.chip->id : kNoMatch;
}

int BoardView::IndexOf(const Slot* slot) const {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].slot == slot) return static_cast<int>(i);
    return kNone;
}

int BoardView::Potential(std::size_t i) {
    Chip* c = cells[i].chip;
    if (!c) return 0;
    if (trial) return c->GetPotencial();
    std::int32_t& p = potentials_[i];
    if (p == INT32_MIN) p = c->GetPotencial();
    return p;
}

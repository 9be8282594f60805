/*
 * Copies the board into a flat array of cells and, when its links form a plain grid, into bit
 * masks with one 16-bit row per y. Read refreshes the copy: links only when a version number has
 * changed, chips and colours each time. The masks then answer run and origin questions with shifts
 * instead of walks over links. They hold only while colour changes go through SetColour, and they
 * depend on the places that CheckGrid assigns.
 */
#include "session/BoardView.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"

void BoardView::ReadLinks() {
    registryVersion_ = Slot::all.version();
    linksVersion_ = Slot::linksVersion;
    cells.assign(Slot::all.size(), Cell{});
    refs_.clear();
    // Maps each slot to its position in cells; a registry entry whose slot is gone gets no
    // position.
    std::unordered_map<const Slot*, std::int16_t> index;
    for (std::size_t i = 0; i < Slot::all.size(); ++i) {
        refs_.push_back(Slot::all.at(i).second);
        if (Slot* s = refs_.back().get()) index.emplace(s, static_cast<std::int16_t>(i));
    }
    // A link may lead to a cell the registry does not list; it is appended.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Position 0 is a real cell, so the zeros of a new Cell would read as links to it.
        cells[i].near.fill(kNone);
        Slot* s = refs_[i].get();
        if (!s) continue;
        for (Side side : Utils::allSides) {
            Slot* n = (*s)[side];
            if (!n) continue;
            // The offered position is the one an appended cell would get; a slot already known
            // keeps its own. Since cells.size() is read anew by the loop, appended cells have
            // their links followed too.
            auto [it, added] = index.emplace(n, static_cast<std::int16_t>(cells.size()));
            if (added) {
                refs_.emplace_back(n);
                cells.push_back(Cell{});
                cells.back().listed = false;
            }
            // Indexed afresh, because push_back may have moved the cells.
            cells[i].near[static_cast<std::size_t>(side)] = it->second;
        }
    }
    CheckGrid();
}

// Gives each cell its place and sets grid_ only if every test passes; any early return leaves it
// false, and searches must then follow the links.
void BoardView::CheckGrid() {
    grid_ = false;
    rows_ = 0;
    place_.assign(cells.size(), 0);
    std::array<std::int16_t, kSide* kSide>& at = at_;
    at.fill(kNone);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Slot* s = refs_[i].get();
        if (!s || !cells[i].listed) return;
        if (s->x() < 0 || s->y() < 0 || s->x() >= kSide || s->y() >= kSide) return;
        // Row and column in one byte: x 3, y 2 gives 2 * 16 + 3 = 35, and the largest place is
        // 255.
        place_[i] = static_cast<std::uint8_t>(s->y() * kSide + s->x());
        // Two cells at the same coordinates cannot share one mask bit.
        if (at[place_[i]] != kNone) return;
        at[place_[i]] = static_cast<std::int16_t>(i);
        rows_ = std::max(rows_, static_cast<std::size_t>(s->y() + 1));
    }
    // Every link must lead to the cell beside, and to none where there is none.
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (Side side : Utils::allSides) {
            const int x = place_[i] % kSide + Utils::SideOffsetX(side);
            const int y = place_[i] / kSide + Utils::SideOffsetY(side);
            const bool inside = x >= 0 && y >= 0 && x < kSide && y < kSide;
            const std::int16_t beside =
                inside ? at[static_cast<std::size_t>(y * kSide + x)] : kNone;
            // Catches both a missing link between adjacent cells and a link that leads somewhere
            // else.
            if (cells[i].near[static_cast<std::size_t>(side)] != beside) return;
        }
    grid_ = true;
}

// For each straight side, the three cells that complete a square with the
// origin: the side and the next two sides clockwise.
const std::array<std::array<Side, 3>, 4>& SquareCorners() {
    // Built once, on the first call, and shared by all callers.
    static const std::array<std::array<Side, 3>, 4> corners = [] {
        std::array<std::array<Side, 3>, 4> c{};
        for (std::size_t i = 0; i < Utils::straightSides.size(); ++i)
            for (int turn = 0; turn < 3; ++turn)
                c[i][static_cast<std::size_t>(turn)] =
                    Utils::RotateSide(Utils::straightSides[i], turn);
        return c;
    }();
    return corners;
}

// The header repeats these two numbers as kColours and kUniversal, with Chip only declared there;
// a change in Chip stops the build here.
static_assert(Chip::colorCount == 6, "one mask per colour of the table");
static_assert(Chip::universalColorId == 10, "the universal colour of the masks");

void BoardView::ReadMasks() {
    for (Rows& r : colour_) r.fill(0);
    universal_.fill(0);
    other_.fill(0);
    present_ = 0;
    // Mask uses place_, so this may run only when grid_ is true.
    for (std::size_t i = 0; i < cells.size(); ++i) Mask(i, cells[i].colour, true);
}

std::array<int, 4> BoardView::Runs(std::size_t i, std::int32_t id) const {
    const int x = place_[i] % kSide;
    const int y = place_[i] / kSide;
    const unsigned row = Row(id, y);
    std::array<int, 4> run{};
    auto vertical = [&](int dy) {
        // Ends at the board's edge at the latest, since Row gives 0 for rows outside.
        int n = 0;
        while ((Row(id, y + dy * (n + 1)) >> x) & 1u) ++n;
        return n;
    };
    run[0] = vertical(1);
    run[1] = vertical(-1);
    // With x 3 and columns 1, 2, 4 and 5 set, the shift brings column 4 to bit 0 and the count of
    // trailing ones is 2.
    run[2] = std::countr_one(row >> (x + 1));
    // Column x - 1 moves to bit 31, so leading ones count leftwards: columns 2 and 1 of the same
    // example give 2. Column 0 is handled apart because a shift by 32 is undefined.
    run[3] = x == 0 ? 0 : std::countl_one(row << (32 - x));
    return run;
}

bool BoardView::MayStartAs(std::size_t i, std::int32_t id, std::size_t other,
                           std::int32_t otherColour) const {
    if (id == kNoMatch) return false;
    // Without masks for this colour nothing can be ruled out, so the caller has to do the full
    // analysis.
    if (!Masked(id)) return true;
    // The five rows around the cell, moved so that bit 2 is the cell's column
    // (columns off the board read as empty).
    const int x = place_[i] % kSide;
    const int y = place_[i] / kSide;
    std::array<unsigned, 5> near{};
    for (int dy = -2; dy <= 2; ++dy)
        near[static_cast<std::size_t>(dy + 2)] = (Row(id, y + dy) << 2) >> x;
    // The other cell as it would be with `otherColour`.
    const int dx = place_[other] % kSide - x;
    const int dy = place_[other] / kSide - y;
    // Only cells within two steps can affect the answer. The change is made in the local copy; the
    // board's masks stay as they are.
    if (dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2) {
        unsigned& row = near[static_cast<std::size_t>(dy + 2)];
        const unsigned bit = 1u << (dx + 2);
        const bool matches = otherColour == id || otherColour == kUniversal;
        row = matches ? row | bit : row & ~bit;
    }
    auto at = [&](int dx, int dy) {
        return (near[static_cast<std::size_t>(dy + 2)] >> (dx + 2) & 1u) != 0;
    };
    // Two in a line with the cell: both on one side, or one on each.
    const bool left = at(-1, 0), right = at(1, 0), up = at(0, 1), down = at(0, -1);
    if ((left && (at(-2, 0) || right)) || (right && at(2, 0))) return true;
    if ((down && (at(0, -2) || up)) || (up && at(0, 2))) return true;
    // A square needs two straight neighbours and the corner between them.
    return (up && right && at(1, 1)) || (down && left && at(-1, -1)) ||
           (right && down && at(1, -1)) || (left && up && at(-1, 1));
}

bool BoardView::MarkOrigins() {
    if (!grid_) return false;
    // Starts from the universal chips and the colours outside the table, which have no mask of
    // their own to test and so always count as possible origins.
    lineOrigins_ = other_;
    squareOrigins_ = other_;
    const std::size_t rows = rows_;
    // A cell of colour c starts a line when it lies in a run of three of c or
    // universal chips, and a square when it lies in a 2 by 2 block of them.
    for (int c = 0; c < Chip::colorCount; ++c) {
        if (!(present_ >> c & 1u)) continue;
        const Rows& own = colour_[static_cast<std::size_t>(c)];
        Rows e{};
        for (std::size_t y = 0; y < rows; ++y) e[y] = own[y] | universal_[y];
        Rows line{};
        Rows square{};
        for (std::size_t y = 0; y < rows; ++y) {
            const unsigned r = e[y];
            // Bit x stays set when x, x + 1 and x + 2 are all set: 01110 gives 00010, and the next
            // line spreads that back to 01110.
            const unsigned run = r & r >> 1 & r >> 2;
            line[y] |= static_cast<std::uint16_t>(run | run << 1 | run << 2);
            if (y + 2 < rows) {
                // Marks all three rows at once, so line[y + 1] and line[y + 2] may hold bits
                // before their own turn; that is why rows are combined with or, not assigned.
                const auto column = static_cast<std::uint16_t>(r & e[y + 1] & e[y + 2]);
                line[y] |= column;
                line[y + 1] |= column;
                line[y + 2] |= column;
            }
            if (y + 1 < rows) {
                const unsigned pair = r & e[y + 1];
                // Bit x marks the lower column of a 2 by 2 block: a pair of 0110 gives 0010, and
                // the cover is 0110 in both rows.
                const unsigned block = pair & pair >> 1;
                const auto cover = static_cast<std::uint16_t>(block | block << 1);
                square[y] |= cover;
                square[y + 1] |= cover;
            }
        }
        for (std::size_t y = 0; y < rows; ++y) {
            // Universal chips help to complete a run, but only cells of the colour itself are
            // marked here.
            lineOrigins_[y] |= own[y] & line[y];
            squareOrigins_[y] |= own[y] & square[y];
        }
    }
    return true;
}

void BoardView::Read() {
    if (registryVersion_ != Slot::all.version() || linksVersion_ != Slot::linksVersion) ReadLinks();
    // Set before the loop, which passes it to IsMatcheble for every chip.
    quiet = Chip::busyList.empty();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Cell& c = cells[i];
        c.slot = refs_[i].get();
        c.chip = c.slot ? c.slot->chip() : nullptr;
        c.ref.reset(c.chip);
        c.block = c.slot && c.slot->block;
        c.colour = c.chip && c.chip->IsMatcheble(quiet) ? c.chip->id : kNoMatch;
    }
    if (grid_) ReadMasks();
    // INT32_MIN stands for a potential not yet worked out; values from the last search are
    // dropped.
    potentials_.assign(cells.size(), INT32_MIN);
    trial = false;
}

void BoardView::ReadColour(std::size_t i) {
    const Cell& c = cells[i];
    // Uses the chip pointer already in the cell, so the caller must update that first. SetColour
    // needs the old colour to clear its bit from the masks.
    SetColour(i, c.chip && c.chip->IsMatcheble() ? c.chip->id : kNoMatch);
}

int BoardView::IndexOf(const Slot* slot) const {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].slot == slot) return static_cast<int>(i);
    return kNone;
}

int BoardView::Potential(std::size_t i) {
    Chip* c = cells[i].chip;
    if (!c) return 0;
    // During a trial the chip is asked directly and nothing is stored, so trial values do not
    // remain after it.
    if (trial) return c->GetPotencial();
    std::int32_t& p = potentials_[i];
    if (p == INT32_MIN) p = c->GetPotencial();
    return p;
}

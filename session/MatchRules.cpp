// Finding matches on the board and resolving them.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "session/SessionAssistant.h"

namespace {

// The walks step from cell to cell through the neighbour links, which hold the
// cell of each neighbouring coordinate (the board is built without walls); a
// registry lookup per step would cost more than the rest of the search.
Chip* ChipOn(const Slot* s) {
    return s ? s->chip() : nullptr;
}

// For each straight side, the three cells that complete a square with the
// origin: the side and the next two sides clockwise.
const std::array<std::array<Side, 3>, 4>& SquareCorners() {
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

// Whether `c` takes part in a match of colour `id`.
bool Matches(const Chip* c, std::int32_t id) {
    return c && (c->id == id || c->IsUniversalColor()) && c->IsMatcheble();
}

// Whether an obstacle stands beside the cell: only then can a hit around it
// find anything to crush.
bool ObstacleBeside(const Slot* cell) {
    for (Side side : Utils::straightSides)
        if (const Slot* n = (*cell)[side]; n && n->block) return true;
    return false;
}

// The chips of the longest straight line of a line match: its row through the
// origin, or its column. A square match has no line.
int LongestLine(const Solution& s) {
    if (s.q) return 0;
    int row = 0;
    int column = 0;
    for (const auto& ref : s.chips) {
        const Slot* cell = ref ? ref->slot.get() : nullptr;
        if (!cell) continue;
        if (s.h && cell->y() == s.y) row += 1;
        if (s.v && cell->x() == s.x) column += 1;
    }
    return std::max(row, column);
}

Solution MakeSolution(Slot* origin, Chip* originChip, std::size_t expected) {
    Solution s;
    s.chips.reserve(expected);
    s.chips.emplace_back(originChip);
    s.x = origin->x();
    s.y = origin->y();
    s.id = originChip->id;
    return s;
}

void Finish(Solution& s) {
    s.count = static_cast<std::int32_t>(s.chips.size());
    s.potential = 0;
    for (auto& c : s.chips)
        if (Chip* chip = c.get()) s.potential += chip->GetPotencial();
}

// Keeps the higher potential; the earlier one wins a tie.
void KeepBest(std::optional<Solution>& best, std::optional<Solution> candidate) {
    if (candidate && (!best || candidate->potential > best->potential)) best = std::move(candidate);
}

// A universal-colour origin is tried as each colour in turn, then given its
// own colour back; `analyse` offers its finds to KeepBest.
template <class Analyse>
std::optional<Solution> BestOverEveryColour(Chip* origin, Analyse analyse) {
    std::optional<Solution> best;
    for (std::int32_t c = 0; c < Chip::colorCount; ++c) {
        origin->id = c;
        analyse(best);
    }
    origin->id = Chip::universalColorId;
    return best;
}

}  // namespace

std::optional<Solution> SessionAssistant::MatchAnaliz(Slot* slot) {
    Chip* origin = slot ? slot->chip() : nullptr;
    if (!origin || !origin->IsMatcheble()) return std::nullopt;

    if (origin->IsUniversalColor())
        return BestOverEveryColour(origin, [&](std::optional<Solution>& best) {
            KeepBest(best, MatchAnaliz(slot));
            KeepBest(best, MatchSquareAnaliz(slot));
        });

    // Only the run lengths are kept while walking; the chips are looked up again
    // for the rare cell that turns out to be a match.
    std::array<int, 4> run{};
    for (std::size_t i = 0; i < Utils::straightSides.size(); ++i) {
        const Side side = Utils::straightSides[i];
        for (const Slot* p = (*slot)[side]; p && Matches(ChipOn(p), origin->id); p = (*p)[side])
            ++run[i];
    }
    // straightSides is Top, Bottom, Right, Left.
    const int top = run[0], bottom = run[1], right = run[2], left = run[3];
    const bool h = right + left >= 2;
    const bool v = top + bottom >= 2;
    if (!h && !v) return std::nullopt;

    Solution s =
        MakeSolution(slot, origin,
                     1 + static_cast<std::size_t>((h ? right + left : 0) + (v ? top + bottom : 0)));
    auto take = [&](Side side, int n) {
        const Slot* p = slot;
        for (int d = 1; d <= n; ++d) {
            p = (*p)[side];
            s.chips.emplace_back(p->chip());
        }
    };
    if (h) {
        take(Side::Right, right);
        take(Side::Left, left);
    }
    if (v) {
        take(Side::Top, top);
        take(Side::Bottom, bottom);
    }
    s.h = h;
    s.v = v;
    Finish(s);
    return s;
}

std::optional<Solution> SessionAssistant::MatchSquareAnaliz(Slot* slot) {
    Chip* origin = slot ? slot->chip() : nullptr;
    if (!origin || !origin->IsMatcheble()) return std::nullopt;

    if (origin->IsUniversalColor())
        return BestOverEveryColour(origin, [&](std::optional<Solution>& best) {
            KeepBest(best, MatchSquareAnaliz(slot));
        });

    // The four squares containing the origin share at most the eight cells around it.
    std::array<Chip*, 8> collected{};
    std::size_t n = 0;
    for (const std::array<Side, 3>& sides : SquareCorners()) {
        std::array<Chip*, 3> corner{};
        bool complete = true;
        for (std::size_t k = 0; k < sides.size(); ++k) {
            Chip* c = ChipOn((*slot)[sides[k]]);
            if (!Matches(c, origin->id)) {
                complete = false;
                break;
            }
            corner[k] = c;
        }
        if (!complete) continue;
        for (Chip* c : corner)
            if (std::find(collected.begin(), collected.begin() + static_cast<std::ptrdiff_t>(n),
                          c) == collected.begin() + static_cast<std::ptrdiff_t>(n))
                collected[n++] = c;
    }
    if (n < 3) return std::nullopt;

    Solution s = MakeSolution(slot, origin, 1 + n);
    for (std::size_t i = 0; i < n; ++i) s.chips.emplace_back(collected[i]);
    s.q = true;
    Finish(s);
    return s;
}

std::vector<Solution> SessionAssistant::FindSolutions() {
    std::vector<Solution> solutions;
    for (auto& [coord, ref] : Slot::all) {
        Slot* slot = ref.get();
        if (!slot) continue;
        if (auto s = MatchAnaliz(slot)) solutions.push_back(std::move(*s));
        if (auto s = MatchSquareAnaliz(slot)) solutions.push_back(std::move(*s));
    }
    return solutions;
}

void SessionAssistant::MatchSolutions(std::vector<Solution>& solutions) {
    if (!isPlaying) return;

    // Stable, so equal potentials keep the order of the search.
    std::stable_sort(solutions.begin(), solutions.end(), [](const Solution& a, const Solution& b) {
        return a.potential > b.potential;
    });

    const int width = LevelProfile::main ? LevelProfile::main->width : 0;
    const int height = LevelProfile::main ? LevelProfile::main->height : 0;
    std::vector<char> available(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)));
    auto index = [&](int2 p) -> long {
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return -1;
        return static_cast<long>(p.x) * height + p.y;
    };
    for (auto& [coord, ref] : Slot::all) {
        const long i = index(coord);
        Slot* s = ref.get();
        if (i >= 0 && s && s->chip()) available[static_cast<std::size_t>(i)] = true;
    }

    std::vector<Solution*> accepted;
    for (Solution& s : solutions) {
        bool free = true;
        for (auto& ref : s.chips) {
            Chip* c = ref.get();
            Slot* cell = c ? c->slot.get() : nullptr;
            long i = cell ? index(cell->coord) : -1;
            if (i < 0 || !available[static_cast<std::size_t>(i)]) {
                free = false;
                break;
            }
        }
        if (!free) continue;
        for (auto& ref : s.chips)
            available[static_cast<std::size_t>(index(ref->slot->coord))] = false;
        accepted.push_back(&s);
    }

    for (Solution* s : accepted) {
        eventCount += 1;
        // Something changed since the search; a later search finds the rest again.
        for (auto& ref : s->chips)
            if (!ref || !ref->IsMatcheble()) return;

        const float share = std::ldexp(1.0f, s->count - 3) / static_cast<float>(s->count);
        for (auto& ref : s->chips) {
            Chip* c = ref.get();
            if (!c || !(c->id == s->id || c->IsUniversalColor()) || !c->slot) continue;
            c->SetScore(share);
            if (Slot* cell = c->slot.get();
                cell && !cell->block && FieldAssistant::main && ObstacleBeside(cell))
                FieldAssistant::main->BlockCrush(cell->coord, true, false);
            c->DestroyChip();
        }

        const int line = LongestLine(*s);
        // The most recently moved chip first: after a swap that is a swapped chip.
        std::stable_sort(s->chips.begin(), s->chips.end(),
                         [](const engine::Ref<Chip>& a, const engine::Ref<Chip>& b) {
                             return (a ? a->movementID : INT_MIN) > (b ? b->movementID : INT_MIN);
                         });

        for (const Combinations& rule : combinations) {
            const bool applies = rule.square
                                     ? s->q
                                     : (!rule.horizontal || s->h) && (!rule.vertical || s->v) &&
                                           s->count >= rule.minCount && line >= rule.minLine;
            if (!applies) continue;
            Chip* plain = nullptr;
            for (auto& ref : s->chips)
                if (ref && ref->chipType == "SimpleChip" && ref->slot) {
                    plain = ref.get();
                    break;
                }
            if (!plain) continue;
            if (FieldAssistant::main)
                FieldAssistant::main->GetNewBomb(plain->slot->coord, rule.chip,
                                                 plain->transform().position(), s->id);
            break;
        }
    }
}

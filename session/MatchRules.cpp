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
#include "session/BoardView.h"
#include "session/SessionAssistant.h"

namespace {

using Cell = BoardView::Cell;

// Whether the cell's chip takes part in a match of colour `id`.
bool Matches(const Cell& c, std::int32_t id) {
    return c.colour == id || c.colour == Chip::universalColorId;
}

// `from` must be the index of a cell, not kNone, since it goes straight into the array; callers
// that walk with this test each result for kNone before stepping on.
std::int16_t Step(const BoardView& view, std::int16_t from, Side side) {
    return view.cells[static_cast<std::size_t>(from)].near[static_cast<std::size_t>(side)];
}

// Whether an obstacle stands beside the cell: only then can a hit around it
// find anything to crush.
bool ObstacleBeside(const Slot* cell) {
    for (Side side : Utils::straightSides)
        if (const Slot* n = (*cell)[side]; n && n->block) return true;
    return false;
}

// The chips of the longest straight line of a line match: its row through the
// origin, or its column. A square match has no line. Read while every chip of
// the match still stands in its cell.
int LongestLine(const Solution& s) {
    if (s.q) return 0;
    int row = 0;
    int column = 0;
    // The origin chip counts in both the row and the column: an L of three across and three up has
    // five chips but a longest line of 3. A chip that is gone or has no cell adds to neither.
    for (const auto& ref : s.chips) {
        const Slot* cell = ref ? ref->slot.get() : nullptr;
        if (!cell) continue;
        if (s.h && cell->y() == s.y) row += 1;
        if (s.v && cell->x() == s.x) column += 1;
    }
    return std::max(row, column);
}

// Starts a match with the origin as its first chip. `expected` only sizes the reservation; the
// direction flags and `count` are left to the caller, which sets them once the other chips are in.
Solution Begin(BoardView& view, std::size_t origin, std::int32_t id, std::size_t expected) {
    const Cell& o = view.cells[origin];
    Solution s;
    s.chips.reserve(expected);
    s.chips.push_back(o.ref);
    s.potential = view.Potential(origin);
    s.x = o.slot->x();
    s.y = o.slot->y();
    s.id = id;
    return s;
}

// Chip and potential are added together so that the sum stays in step with the list. `count` is
// not touched here.
void Take(Solution& s, BoardView& view, std::size_t cell) {
    s.chips.push_back(view.cells[cell].ref);
    s.potential += view.Potential(cell);
}

// The line match of colour `id` through the origin.
std::optional<Solution> LineOf(BoardView& view, std::size_t origin, std::int32_t id) {
    const auto o = static_cast<std::int16_t>(origin);
    const bool masked = view.Masked(id);
    std::array<int, 4> run{};
    if (masked) {
        // Both branches fill `run` in the order of straightSides, with the number of matching
        // neighbours on each side, the origin not included.
        run = view.Runs(origin, id);
    } else {
        for (std::size_t i = 0; i < Utils::straightSides.size(); ++i) {
            const Side side = Utils::straightSides[i];
            for (std::int16_t p = Step(view, o, side);
                 p != BoardView::kNone && Matches(view.cells[static_cast<std::size_t>(p)], id);
                 p = Step(view, p, side))
                ++run[i];
        }
    }
    // straightSides is Top, Bottom, Right, Left.
    const int top = run[0], bottom = run[1], right = run[2], left = run[3];
    // Two neighbours in one direction plus the origin make three. One on the right and one on the
    // left is a row; one on the right and one on top is no match at all.
    const bool h = right + left >= 2;
    const bool v = top + bottom >= 2;
    if (!h && !v) return std::nullopt;

    Solution s =
        Begin(view, origin, id,
              1 + static_cast<std::size_t>((h ? right + left : 0) + (v ? top + bottom : 0)));
    // There is no test for kNone because `n` comes from the runs counted above. With masks each
    // cell is found by its distance from the origin; without them the walk goes on from the
    // previous cell.
    auto take = [&](Side side, int n) {
        std::int16_t p = o;
        for (int d = 1; d <= n; ++d) {
            p = masked ? view.Beside(origin, side, d) : Step(view, p, side);
            Take(s, view, static_cast<std::size_t>(p));
        }
    };
    // A direction too short to be a line contributes nothing: with two on the right and one on
    // top, the match is the row of three and the top chip stays out of it.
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
    s.count = static_cast<std::int32_t>(s.chips.size());
    return s;
}

// The square match of colour `id` around the origin.
std::optional<Solution> SquareOf(BoardView& view, std::size_t origin, std::int32_t id) {
    const auto o = static_cast<std::int16_t>(origin);
    const bool masked = view.Masked(id);
    // The four squares containing the origin share at most the eight cells around it.
    std::array<std::int16_t, 8> collected{};
    std::size_t n = 0;
    for (const std::array<Side, 3>& sides : SquareCorners()) {
        std::array<std::int16_t, 3> corner{};
        bool complete = true;
        for (std::size_t k = 0; k < sides.size(); ++k) {
            // The mask can only reject a corner early; a cell that passes still goes through the
            // neighbour and colour test below.
            if (masked && !view.MatchesBeside(origin, sides[k], id)) {
                complete = false;
                break;
            }
            const std::int16_t p = Step(view, o, sides[k]);
            if (p == BoardView::kNone || !Matches(view.cells[static_cast<std::size_t>(p)], id)) {
                complete = false;
                break;
            }
            corner[k] = p;
        }
        if (!complete) continue;
        // Neighbouring squares share a cell, so chips already collected are skipped, or their
        // potential would be added twice. Two squares side by side give 3 + 3 - 1 = 5 cells, six
        // chips with the origin; all four give 12 - 4 = 8, which just fills the array.
        for (std::int16_t p : corner) {
            const Chip* c = view.cells[static_cast<std::size_t>(p)].chip;
            bool known = false;
            for (std::size_t i = 0; i < n; ++i)
                known = known || view.cells[static_cast<std::size_t>(collected[i])].chip == c;
            if (!known) collected[n++] = p;
        }
    }
    // One complete square already brings three cells, so fewer means that none was complete.
    if (n < 3) return std::nullopt;

    Solution s = Begin(view, origin, id, 1 + n);
    for (std::size_t i = 0; i < n; ++i) Take(s, view, static_cast<std::size_t>(collected[i]));
    s.q = true;
    s.count = static_cast<std::int32_t>(s.chips.size());
    return s;
}

// Keeps the higher potential; the earlier one wins a tie.
void KeepBest(std::optional<Solution>& best, std::optional<Solution> candidate) {
    if (candidate && (!best || candidate->potential > best->potential)) best = std::move(candidate);
}

// A universal-colour origin is tried as each colour in turn, then given its
// own colour back; `analyse` offers its finds to KeepBest.
template <class Analyse>
std::optional<Solution> BestOverEveryColour(BoardView& view, std::size_t origin, Analyse analyse) {
    Cell& o = view.cells[origin];
    // The old flag is kept rather than cleared afterwards, because FindMoves may already have set
    // it around its own trial exchange and still needs it on return.
    const bool trial = view.trial;
    view.trial = true;
    std::optional<Solution> best;
    for (std::int32_t c = 0; c < Chip::colorCount; ++c) {
        o.chip->id = c;
        o.colour = c;
        analyse(best, c);
    }
    // Writing the constant back restores the cell's colour because both callers come here only
    // when that colour is universal.
    o.chip->id = Chip::universalColorId;
    o.colour = Chip::universalColorId;
    view.trial = trial;
    return best;
}

bool CanOriginate(const Cell& c) {
    return c.chip && c.colour != BoardView::kNoMatch;
}

}  // namespace

// An ordinary origin yields lines only, but a universal one is offered squares too, so the result
// can have `q` set. On equal potential the line beats the square of the same colour, and a lower
// colour beats a higher one.
std::optional<Solution> MatchLine(BoardView& view, std::size_t origin) {
    if (!CanOriginate(view.cells[origin])) return std::nullopt;
    if (view.cells[origin].colour == Chip::universalColorId)
        return BestOverEveryColour(view, origin, [&](std::optional<Solution>& best, int c) {
            KeepBest(best, LineOf(view, origin, c));
            KeepBest(best, SquareOf(view, origin, c));
        });
    return LineOf(view, origin, view.cells[origin].colour);
}

std::optional<Solution> MatchSquare(BoardView& view, std::size_t origin) {
    if (!CanOriginate(view.cells[origin])) return std::nullopt;
    if (view.cells[origin].colour == Chip::universalColorId)
        return BestOverEveryColour(view, origin, [&](std::optional<Solution>& best, int c) {
            KeepBest(best, SquareOf(view, origin, c));
        });
    return SquareOf(view, origin, view.cells[origin].colour);
}

// One view serves all searches, so each Read replaces what the previous search saw. Cell indices
// should not be kept across a Read; solutions hold references to chips instead.
BoardView& SearchView() {
    static BoardView view;
    return view;
}

// Reads the whole board on each call. To test several cells of an unchanged board, read the view
// once and call MatchLine or MatchSquare on it, as the player's swap does.
std::optional<Solution> SessionAssistant::MatchAnaliz(Slot* slot) {
    BoardView& view = SearchView();
    view.Read();
    const int i = slot ? view.IndexOf(slot) : BoardView::kNone;
    if (i == BoardView::kNone) return std::nullopt;
    return MatchLine(view, static_cast<std::size_t>(i));
}

std::optional<Solution> SessionAssistant::MatchSquareAnaliz(Slot* slot) {
    BoardView& view = SearchView();
    view.Read();
    const int i = slot ? view.IndexOf(slot) : BoardView::kNone;
    if (i == BoardView::kNone) return std::nullopt;
    return MatchSquare(view, static_cast<std::size_t>(i));
}

// The same row can be reported once from each of its cells. The duplicates are left in the list,
// and MatchSolutions drops them when it hands out the cells.
std::vector<Solution> SessionAssistant::FindSolutions() {
    std::vector<Solution> solutions;
    BoardView& view = SearchView();
    view.Read();
    // Most cells of a board start no match: the masks leave those out.
    const bool marked = view.MarkOrigins();
    const std::size_t listed = Slot::all.size();
    for (std::size_t i = 0; i < listed; ++i) {
        if (!view.cells[i].slot) continue;
        if (!marked || view.MayStartLine(i))
            if (auto s = MatchLine(view, i)) solutions.push_back(std::move(*s));
        if (!marked || view.MayStartSquare(i))
            if (auto s = MatchSquare(view, i)) solutions.push_back(std::move(*s));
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

    if (!accepted.empty()) {
        chainStep += 1;
        onChain(chainStep);
    }
    for (Solution* s : accepted) {
        eventCount += 1;
        // Something changed since the search; a later search finds the rest again.
        for (auto& ref : s->chips)
            if (!ref || !ref->IsMatcheble()) return;

        // The shape is what was matched: a bomb among the chips leaves its cell
        // as soon as its destruction starts, so the line is counted first.
        const int line = LongestLine(*s);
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

        // The most recently moved chip first: after a swap that is a swapped chip.
        std::stable_sort(s->chips.begin(), s->chips.end(),
                         [](const engine::Ref<Chip>& a, const engine::Ref<Chip>& b) {
                             return (a ? a->movementID : INT_MIN) > (b ? b->movementID : INT_MIN);
                         });
        // The bomb, if a rule gives one, takes the place of the first plain chip
        // still in its cell; without one no rule can place anything.
        Chip* plain = nullptr;
        for (auto& ref : s->chips)
            if (Chip* c = ref.get(); c && c->chipType == "SimpleChip" && c->slot) {
                plain = c;
                break;
            }
        if (!plain) continue;

        for (const Combinations& rule : combinations) {
            const bool applies = rule.square
                                     ? s->q
                                     : (!rule.horizontal || s->h) && (!rule.vertical || s->v) &&
                                           s->count >= rule.minCount && line >= rule.minLine;
            if (!applies) continue;
            if (FieldAssistant::main &&
                FieldAssistant::main->GetNewBomb(plain->slot->coord, rule.chip,
                                                 plain->transform().position(), s->id))
                onBombMade(rule.chip);
            break;
        }
    }
}

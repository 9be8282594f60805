// Which swaps would be useful, the hint that shows one of them to an idle
// player, and the shuffle that rescues a board without any.

#include <algorithm>
#include <cmath>

#include "board/EasingFunctions.h"
#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "session/BoardView.h"
#include "session/SessionAssistant.h"

namespace {

constexpr float kHintDelay = 5;
constexpr float kShuffleDelay = 1;
// A board that still has a match or no move after this many repair passes is lost.
constexpr int kRepairPasses = 100;
constexpr float kShrunkScale = 0.6f;
constexpr float kWobbleDegrees = 3;
constexpr float kWobbleSpeed = 40;
constexpr float kAnimationSpeed = 3;

// The better of the line and the square match with origin `cell`, with its potential.
std::optional<Solution> BestMatch(BoardView& view, std::size_t cell, int& potential) {
    std::optional<Solution> best = MatchLine(view, cell);
    potential = best ? best->potential : 0;
    std::optional<Solution> square = MatchSquare(view, cell);
    if (square && square->potential > potential) {
        potential = square->potential;
        best = std::move(square);
    }
    return best;
}

// The trial exchange of AnalizSwap on two cells of the view and of the board;
// twice restores both. The chips' colours are read again, because whether a
// chip can match while others move depends on where it stands.
void TrialSwap(BoardView& view, std::size_t i, std::size_t j) {
    BoardView::Cell& a = view.cells[i];
    BoardView::Cell& b = view.cells[j];
    Chip* ca = a.chip;
    Chip* cb = b.chip;
    a.slot->_chip = cb;
    b.slot->_chip = ca;
    ca->slot = b.slot;
    cb->slot = a.slot;
    std::swap(a.chip, b.chip);
    std::swap(a.ref, b.ref);
    view.ReadColour(i);
    view.ReadColour(j);
}

// Whether exchanging the chips of cells i and j can make a match. Only on a
// quiet board: then a chip can match wherever it stands, so the exchange is
// one of colours; otherwise the trial exchange must tell.
bool Worth(const BoardView& view, std::size_t i, std::size_t j) {
    const std::int32_t a = view.cells[i].colour, b = view.cells[j].colour;
    return view.MayStartAs(i, b, j, a) || view.MayStartAs(j, a, i, b);
}

// Scale and tilt of the board root while it shuffles; nothing once the board is gone.
void PoseBoard(float scale, float tiltFactor) {
    engine::GameObject* root = Slot::folder.get();
    if (!root) return;
    root->transform().localScale = engine::Vector3(scale, scale, scale);
    float wobble = std::sin(static_cast<float>(engine::Time::unscaledTime()) * kWobbleSpeed);
    root->transform().localEulerAngles =
        engine::Vector3(0, 0, tiltFactor * wobble * kWobbleDegrees);
}

float Eased(float t) {
    return std::clamp(EasingFunctions::easeInOutQuad(t), 0.0f, 1.0f);
}

}  // namespace

std::vector<Move> SessionAssistant::FindMoves() {
    std::vector<Move> moves;
    FieldAssistant* field = FieldAssistant::main;
    if (!field || !field->gameObject()->activeInHierarchy() || !LevelProfile::main) return moves;

    BoardView& view = SearchView();
    view.Read();
    const std::size_t listed = Slot::all.size();
    // Two chips mix only if the table names both kinds; most boards hold no
    // such kind, so the table is asked once per cell instead of once per pair.
    std::vector<signed char> mixable(listed, -1);
    auto mixes = [&](std::size_t i, std::size_t j, const Chip* a, const Chip* b) {
        for (auto [k, c] : {std::pair{i, a}, std::pair{j, b}}) {
            if (mixable[k] < 0) mixable[k] = Mix::AnyMixOf(c->chipType) ? 1 : 0;
            if (mixable[k] == 0) return false;
        }
        return Mix::ContainsThisMix(a->chipType, b->chipType);
    };
    for (Side side : {Side::Right, Side::Top}) {
        for (std::size_t i = 0; i < listed; ++i) {
            const BoardView::Cell& cell = view.cells[i];
            if (!cell.slot) continue;
            const std::int16_t near = cell.near[static_cast<std::size_t>(side)];
            if (near == BoardView::kNone) continue;
            const auto j = static_cast<std::size_t>(near);
            const BoardView::Cell& n = view.cells[j];
            if (!n.slot || cell.block || n.block) continue;
            Chip* a = cell.chip;
            Chip* b = n.chip;
            if (!a || !b || a->id == b->id) continue;

            Move move;
            move.from = cell.slot->coord;
            move.to = n.slot->coord;
            const std::int32_t colourCell = cell.colour, colourNear = n.colour;
            if (view.quiet && !Worth(view, i, j)) {
                // No match either way: only a mix can make the move useful.
                if (mixes(i, j, a, b)) {
                    move.potencial = 100;
                    moves.push_back(std::move(move));
                }
                continue;
            }
            view.trial = true;
            TrialSwap(view, i, j);
            int pCell = 0;
            int pNear = 0;
            std::optional<Solution> bestCell = BestMatch(view, i, pCell);
            std::optional<Solution> bestNear = BestMatch(view, j, pNear);
            move.potencial = pCell + pNear;
            if (bestCell && bestNear)
                move.solution = pCell > pNear ? std::move(bestCell) : std::move(bestNear);
            else if (bestCell)
                move.solution = std::move(bestCell);
            else if (bestNear)
                move.solution = std::move(bestNear);
            TrialSwap(view, i, j);
            view.SetColour(i, colourCell);
            view.SetColour(j, colourNear);
            view.trial = false;

            if (mixes(i, j, a, b)) move.potencial += 100;
            if (move.potencial > 0) moves.push_back(std::move(move));
        }
    }
    return moves;
}

void SessionAssistant::AnalizSwap(const Move& move) {
    Slot* from = Slot::GetSlot(move.from);
    Slot* to = Slot::GetSlot(move.to);
    if (!from || !to) return;
    Chip* a = from->chip();
    Chip* b = to->chip();
    if (!a || !b) return;
    // A trial, undone within the same frame: the cells and the chips trade
    // places, but the chip objects stay where they hang in the scene, which
    // saves the move search two re-parentings per rated pair.
    from->_chip = b;
    to->_chip = a;
    a->slot = to;
    b->slot = from;
}

void SessionAssistant::ShowHint() {
    if (!isPlaying) return;
    std::vector<Move> moves = FindMoves();
    if (moves.empty()) return;
    const Move& move = moves[static_cast<std::size_t>(
        engine::Random::Rules().Range(0, static_cast<int>(moves.size())))];
    hintChips.clear();
    auto flash = [this](Chip* chip) {
        chip->Flashing(eventCount);
        hintChips.emplace_back(chip);
    };
    if (move.solution) {
        for (const engine::Ref<Chip>& c : move.solution->chips)
            if (Chip* chip = c.get()) flash(chip);
        return;
    }
    for (int2 coord : {move.from, move.to})
        if (Slot* s = Slot::GetSlot(coord))
            if (Chip* chip = s->chip()) flash(chip);
}

void SessionAssistant::EndHint() {
    for (const engine::Ref<Chip>& c : hintChips)
        if (Chip* chip = c.get()) chip->StopFlashing();
    hintChips.clear();
}

engine::FrameTask SessionAssistant::ShowingHintRoutine() {
    hintOrder = 0;
    co_await engine::WaitSeconds(1);
    if (reachedTheTarget) co_return;
    for (;;) {
        if (!isPlaying) {
            co_await engine::NextFrame();
            continue;
        }
        // The quiet under a card does not count: the hint waits for the board in view.
        co_await Utils::WaitFor([this] { return CanIWait() && !onHold && !guidedMove; },
                                kHintDelay);
        if (hintOrder < eventCount) {
            hintOrder = eventCount;
            ShowHint();
        }
        if (reachedTheTarget) co_return;
    }
}

engine::FrameTask SessionAssistant::ShuffleRoutine() {
    shuffleOrder = 0;
    for (;;) {
        co_await Utils::WaitFor([this] { return CanIWait(); }, kShuffleDelay);
        if (shuffleOrder < eventCount && !targetRoutineIsOver && Chip::busyList.empty()) {
            shuffleOrder = eventCount;
            co_await Shuffle(false);
        }
    }
}

engine::FrameTask SessionAssistant::Shuffle(bool f) {
    std::vector<Move> moves = FindMoves();
    if (!f && !moves.empty()) co_return;
    if (!isPlaying) co_return;
    // Stops swaps, matching and chip motion: the chips change cells unseen.
    isPlaying = false;

    std::vector<engine::Ref<Slot>> cells;
    cells.reserve(Slot::all.size());
    for (auto& [coord, ref] : Slot::all) cells.push_back(ref);

    float t = 0;
    do {
        t += engine::Time::unscaledDeltaTime() * kAnimationSpeed;
        float e = Eased(t);
        PoseBoard(1 + (kShrunkScale - 1) * e, e);
        co_await engine::NextFrame();
    } while (t < 1);

    if (f || moves.empty()) {
        f = false;
        RawShuffle(cells);
    }
    moves = FindMoves();
    std::vector<Solution> solutions = FindSolutions();
    int passes = 0;
    for (;;) {
        if (solutions.empty() && !moves.empty()) {
            t = 0;
            AudioAssistant::Shot("Shuffle");
            while (t < 1) {
                t += engine::Time::unscaledDeltaTime() * kAnimationSpeed;
                float e = Eased(t);
                PoseBoard(kShrunkScale + (1 - kShrunkScale) * e, 1 - e);
                co_await engine::NextFrame();
            }
            PoseBoard(1, 0);
            isPlaying = true;
            co_return;
        }
        if (passes > kRepairPasses) {
            ShowLosePopup();
            co_return;
        }
        if (solutions.empty()) {
            RawShuffle(cells);
        } else {
            // Break each ready match by trading one of its chips (never its last)
            // for a chip of another colour from anywhere but the last cell.
            for (const Solution& solution : solutions) {
                int k = engine::Random::Rules().Range(0, static_cast<int>(cells.size()) - 1);
                Slot* cell = cells.empty() ? nullptr : cells[static_cast<std::size_t>(k)].get();
                Chip* other = cell ? cell->chip() : nullptr;
                if (!other || other->chipType == "Sugar" || other->id == solution.id) continue;
                int m = engine::Random::Rules().Range(0, solution.count - 1);
                if (m < 0 || m >= static_cast<int>(solution.chips.size())) continue;
                Swap(other, solution.chips[static_cast<std::size_t>(m)].get());
            }
        }
        moves = FindMoves();
        solutions = FindSolutions();
        passes += 1;
        PoseBoard(kShrunkScale, 1);
        co_await engine::NextFrame();
    }
}

void SessionAssistant::RawShuffle(const std::vector<engine::Ref<Slot>>& slots) {
    EventCounter();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        std::size_t j = i < 2 ? 0
                              : static_cast<std::size_t>(
                                    engine::Random::Rules().Range(0, static_cast<int>(i) - 1));
        Slot* a = slots[i].get();
        Slot* b = slots[j].get();
        Chip* ca = a ? a->chip() : nullptr;
        Chip* cb = b ? b->chip() : nullptr;
        if (!ca || !cb || ca->chipType == "Sugar" || cb->chipType == "Sugar") continue;
        Swap(ca, cb);
    }
}

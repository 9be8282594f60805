/*
 * Destroys chips along straight branches that run outward from the bomb's cell. An ordinary
 * destruction uses the directions in sides; the mixes widen the branches to three cells, use all
 * eight directions, or set sides to the four straight ones and then destroy the bomb as usual. The
 * routines that walk the board share one order: hold the chips on the path, crush outward step by
 * step, then release the survivors. Releasing earlier would let chips fall out of the path.
 */
#include "chips/CrossBomb.h"

#include <algorithm>

#include "board/FieldAssistant.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "board/Utils.h"
#include "chips/AnimationAssistant.h"
#include "chips/Chip.h"
#include "content/AudioAssistant.h"
#include "content/ContentAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "session/SessionAssistant.h"

namespace {

// The arms of the bomb and the waves of the area-bomb mix, by direction.
struct SideChild {
    Side side;
    const char* arm;
    const char* wave;
};
constexpr SideChild kSideChildren[] = {{Side::Left, "SideLeft", "WaveLeft"},
                                       {Side::Right, "SideRight", "WaveRight"},
                                       {Side::Top, "SideTop", "WaveTop"},
                                       {Side::Bottom, "SideBottom", "WaveBottom"}};

// Tests the level's rectangle, not whether a cell exists, so a gap in the board does not end a
// branch. Without a level nothing is inside, and the walks that run until they leave the board
// stop after their first step.
bool InsideLevel(int2 coord) {
    const LevelProfile* level = LevelProfile::main.get();
    return level && coord.IsItHit(0, 0, level->width - 1, level->height - 1);
}

int2 Branch(int2 origin, Side side, int distance) {
    return origin + Utils::SideOffset(side) * distance;
}

// The wave passing a cell: chips around it are pushed.
void Wave(int2 coord) {
    if (Slot* s = Slot::GetSlot(coord))
        if (AnimationAssistant::main)
            AnimationAssistant::main->Explode(s->transform().position(), 3, 20);
}

// Holds the resting chip of a cell in place; returns it, or none.
Chip* Hold(int2 coord) {
    Slot* s = Slot::GetSlot(coord);
    Chip* c = s ? s->chip() : nullptr;
    // A chip already busy is left alone: its flag belongs to another task, and releasing it here
    // would end that task's claim early. This also makes a second visit to the same cell harmless,
    // since the chip is then busy and is not listed twice.
    if (!c || c->busy() || !c->destroyable) return nullptr;
    c->setBusy(true);
    return c;
}

// Chips held in place for a wave. One that survives its wave (under an
// obstacle, or a bomb born in this event) would stay busy for good and keep the
// board from ever going quiet, so the survivors are let go once the waves have
// passed; the destroyed ones leave the busy list with their teardown.
class Frozen {
  public:
    bool Freez(int2 coord) {
        if (Chip* c = Hold(coord)) chips_.emplace_back(c);
        // Reports the position, not whether a chip was held, so empty cells do not cut the walk
        // short.
        return InsideLevel(coord);
    }
    void Release() {
        for (const engine::Ref<Chip>& r : chips_)
            if (Chip* c = r.get(); c && !c->destroying) c->setBusy(false);
        chips_.clear();
    }

  private:
    std::vector<engine::Ref<Chip>> chips_;
};

// Only the waves of the bomb's own branches run.
void KeepWaves(engine::GameObject* effect, const std::vector<Side>& keepWaves) {
    if (!effect) return;
    for (const SideChild& c : kSideChildren)
        if (std::find(keepWaves.begin(), keepWaves.end(), c.side) == keepWaves.end())
            if (engine::GameObject* wave = effect->Find(c.wave)) effect->scene().Destroy(wave);
}

}  // namespace

void CrossBomb::Awake() {
    SetUp("CreateCrossBomb");
}

bool CrossBomb::HasSide(Side side) const {
    return std::find(sides.begin(), sides.end(), side) != sides.end();
}

int CrossBomb::GetPotencial() {
    const LevelProfile* level = LevelProfile::main.get();
    // A full row and column with the shared cell counted once: 17 on a 9 by 9 level. The bomb's
    // actual sides play no part in it.
    return level ? level->width + level->height - 1 : 0;
}

std::vector<Chip*>& CrossBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    if (!self || !self->slot) return stack;
    // Stops the recursion when two bombs lie on each other's branches. For this to work the bomb
    // must enter the stack before its branches are visited.
    if (std::find(stack.begin(), stack.end(), self) != stack.end()) return stack;
    stack.push_back(self);
    const int2 origin = self->slot->coord;
    for (int d = 1; d <= CrossBomb::reach; ++d)
        for (Side side : sides)
            if (Slot* s = Slot::GetSlot(Branch(origin, side, d)); s && s->chip())
                s->chip()->GetDangeredChips(stack);
    return stack;
}

bool CrossBomb::Crush(int2 coord) {
    // Runs before the chip is looked up, so blocks are hit in cells without a chip too.
    if (FieldAssistant::main) FieldAssistant::main->BlockCrush(coord, false, true);
    if (Slot* s = Slot::GetSlot(coord))
        if (Chip* c = s->chip()) {
            // Scored before the destruction is requested, because the score bubble is given the
            // chip's object.
            c->SetScore(0.3f);
            c->DestroyChip();
            if (AnimationAssistant::main)
                AnimationAssistant::main->Explode(s->transform().position(), 3, 20);
        }
    return InsideLevel(coord);
}

bool CrossBomb::Freez(int2 coord) {
    Hold(coord);
    return InsideLevel(coord);
}

engine::FrameTask CrossBomb::Destroying() {
    Chip* self = BeginDestroying();
    if (!self) co_return;

    // A bomb still falling goes off from its cell's centre.
    while (!(self->transform().localPosition == engine::Vector3::zero())) {
        engine::Vector3& offset = self->transform().localPosition;
        // MoveTowards does not overshoot and ends on the target itself, which is why the loop can
        // compare with zero exactly. The bomb covers 10 units per second.
        offset = engine::Vector3::MoveTowards(offset, engine::Vector3::zero(),
                                              10 * engine::Time::deltaTime());
        co_await engine::NextFrame();
    }

    // Done before the clip starts, so only the arms of the bomb's own directions are seen. After
    // LineMix all four stay.
    for (const SideChild& c : kSideChildren)
        if (!HasSide(c.side))
            if (engine::GameObject* arm = gameObject()->Find(c.arm))
                gameObject()->scene().Destroy(arm);

    self->Play("Destroying");
    AudioAssistant::Shot("CrossBombCrush");

    if (Slot* s = self->slot.get()) {
        // Copied before ParentRemove, as the walks below still need the position once the bomb has
        // given up its cell.
        const int2 origin = s->coord;
        self->ParentRemove();
        if (FieldAssistant::main) FieldAssistant::main->BlockCrush(origin, false, false);

        // Everything on the branches is held before the first wave, so nothing
        // falls out of the path.
        Frozen frozen;
        // Ends at the first distance where no branch is inside the level. With all four sides at
        // (2, 4) on a 9 by 9 level, the longest branch has 6 cells, so the loop stops at 7;
        // shorter branches just visit cells outside.
        for (int d = 1;; ++d) {
            bool inside = false;
            for (Side side : sides)
                if (frozen.Freez(Branch(origin, side, d))) inside = true;
            if (!inside) break;
        }
        // The same bounds as the holding loop, with 0.02 s before each step, so the wave reaches
        // what was held and nearer chips go first.
        for (int d = 1;; ++d) {
            co_await engine::WaitSeconds(0.02);
            bool inside = false;
            for (Side side : sides)
                if (Crush(Branch(origin, side, d))) inside = true;
            if (!inside) break;
        }
        co_await engine::WaitSeconds(0.1);
        frozen.Release();
    }

    self->setBusy(false);
    while (self->IsPlaying("Destroying")) co_await engine::NextFrame();
    gameObject()->scene().Destroy(gameObject());
}

void CrossBomb::CrossSimpleMix(Chip* secondary) {
    StartTask(CrossSimpleMixRoutine(secondary));
}

void CrossBomb::CrossMix(Chip* secondary) {
    StartTask(CrossMixRoutine(secondary));
}

void CrossBomb::LineMix(Chip* /*secondary*/) {
    // Only the directions change here; the ordinary destruction reads them when it removes arms
    // and walks the branches.
    sides.assign(Utils::straightSides.begin(), Utils::straightSides.end());
    if (Chip* self = chip()) self->DestroyChip();
}

engine::FrameTask CrossBomb::CrossSimpleMixRoutine(engine::Ref<Chip> /*secondary*/) {
    Chip* self = chip();
    if (!self) co_return;
    self->setBusy(true);
    // Hold and the colour bomb's target search pass over a chip that is not destroyable, so they
    // leave this one alone while the mix runs.
    self->destroyable = false;
    NextEvent();

    KeepWaves(PlayEffect("SimpleCrossMixEffect", *self), sides);
    AudioAssistant::Shot("CrossBombCrush");

    self->Minimize();
    co_await engine::WaitSeconds(0.1);

    if (Slot* s = self->slot.get()) {
        const int2 origin = s->coord;
        if (FieldAssistant::main) FieldAssistant::main->BlockCrush(origin, false, false);

        // Bands three cells wide: each branch cell and its two neighbours at right angles.
        auto band = [&](Side side, int d, auto&& visit) {
            // With the bomb at (4, 4), distance 2 to the right covers (6, 4) and the cells
            // directly above and below it.
            const int2 cell = Branch(origin, side, d);
            visit(cell);
            visit(cell + Utils::SideOffset(Utils::RotateSide(side, 2)));
            visit(cell + Utils::SideOffset(Utils::RotateSide(side, -2)));
        };
        Frozen frozen;
        // Starts at 0 so that the cells beside the bomb are held as well. The bomb itself is
        // already busy and is skipped, and corners shared by two bands are held once.
        for (int d = 0; d <= CrossBomb::reach; ++d)
            for (Side side : sides) band(side, d, [&](int2 c) { frozen.Freez(c); });

        // The eight neighbours are crushed here, one time each, and the bands therefore start at
        // distance 2. Bands from distance 1 would overlap at the corners between two perpendicular
        // sides and score those chips twice.
        for (Side side : Utils::allSides) Crush(origin + Utils::SideOffset(side));
        Wave(origin);
        co_await engine::WaitSeconds(0.05);

        // Always the full walk: cells off the board are simply skipped.
        for (int d = 2; d <= CrossBomb::reach; ++d) {
            for (Side side : sides) {
                band(side, d, [](int2 c) { Crush(c); });
                Wave(Branch(origin, side, d));
            }
            co_await engine::WaitSeconds(0.05);
        }
        frozen.Release();
    }

    self->setBusy(false);
    self->HideChip(false);
}

engine::FrameTask CrossBomb::CrossMixRoutine(engine::Ref<Chip> /*secondary*/) {
    Chip* self = chip();
    if (!self) co_return;
    self->setBusy(true);
    self->destroyable = false;
    NextEvent();

    PlayEffect("CrossMixEffect", *self);
    AudioAssistant::Shot("CrossBombCrush");
    self->Minimize();

    if (Slot* s = self->slot.get()) {
        const int2 origin = s->coord;
        if (FieldAssistant::main) FieldAssistant::main->BlockCrush(origin, false, false);

        Frozen frozen;
        // Uses all eight directions whatever sides holds. Diagonal branches leave the level at
        // their own distances, and the loop goes on until the last one has.
        for (int d = 1;; ++d) {
            bool inside = false;
            for (Side side : Utils::allSides)
                if (frozen.Freez(Branch(origin, side, d))) inside = true;
            if (!inside) break;
        }
        for (int d = 1;; ++d) {
            co_await engine::WaitSeconds(0.05);
            bool inside = false;
            for (Side side : Utils::allSides)
                if (Crush(Branch(origin, side, d))) inside = true;
            if (!inside) break;
        }
        frozen.Release();
    }

    self->ParentRemove();
    co_await engine::WaitSeconds(0.1);
    self->setBusy(false);
    self->HideChip(false);
}

bool CrossBomb::Invoke(std::string_view operation, const std::any& argument) {
    // None of the three mixes reads the partner's colour or kind; the operation name alone decides
    // what happens.
    Chip* secondary = MixPartner(argument);
    if (operation == "CrossSimpleMix")
        CrossSimpleMix(secondary);
    else if (operation == "CrossMix")
        CrossMix(secondary);
    else if (operation == "LineMix")
        LineMix(secondary);
    else
        return false;
    return true;
}

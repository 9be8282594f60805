/*
 * Clears one colour from the board in rings spreading out from the bomb. An ordinary destruction
 * picks the most common colour itself; a mix takes colour and kind from the swapped partner, and
 * for a bomb partner converts plain chips first and then sets them off. Clearing and conversion
 * both walk the list made by Targets, which holds cells rather than chips. Both routines call
 * NextEvent before they destroy anything.
 */
#include "chips/ColorBomb.h"

#include <algorithm>
#include <array>

#include "board/FieldAssistant.h"
#include "board/Slot.h"
#include "chips/AnimationAssistant.h"
#include "chips/Chip.h"
#include "chips/SimpleBomb.h"
#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "session/SessionAssistant.h"

namespace {

// ClearColor's colour for "every chip".
constexpr int kEveryChip = -2;
// Between two rings of the clearing wave.
constexpr float kRingDelay = 0.03f;

// Drops and other chips nothing may destroy are passed over, and score nothing.
bool Takes(const Chip* c, int color) {
    return c && !c->destroying && c->destroyable && (color == kEveryChip || c->id == color);
}

// Cells of the chips of a colour, by their distance from `origin` (in rings).
std::vector<std::pair<int, int2>> Targets(int2 origin, int color, const Chip* self) {
    std::vector<std::pair<int, int2>> cells;
    for (Slot* s : Slot::AllLive()) {
        Chip* c = s->chip();
        if (c == self || !Takes(c, color)) continue;
        const int2 d = s->coord - origin;
        // The larger of the two axis distances, so rings are square: an offset of (2, -3) lies in
        // ring 3.
        cells.push_back({std::max(std::abs(d.x), std::abs(d.y)), s->coord});
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return cells;
}

}  // namespace

void ColorBomb::Awake() {
    SetUp("CreateBomb");
}

int ColorBomb::MostCommonColor() {
    std::array<int, Chip::colorCount> counts{};
    // IsColored also guards the array index: the universal id 10 and the uncoloured id -1 would
    // fall outside the table.
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip(); c && c->IsColored() && !c->destroying)
            counts[static_cast<std::size_t>(c->id)] += 1;
    auto best = std::max_element(counts.begin(), counts.end());
    // max_element returns the first maximum, so counts of 4, 7, 7, 0, 0, 0 give colour 1.
    return *best > 0 ? static_cast<int>(best - counts.begin()) : -1;
}

std::vector<Chip*>& ColorBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    if (!self) return stack;
    if (std::find(stack.begin(), stack.end(), self) == stack.end()) stack.push_back(self);
    const int color = MostCommonColor();
    if (color < 0) return stack;
    for (Slot* s : Slot::AllLive())
        if (Chip* c = s->chip(); c && c != self && c->id == color) c->GetDangeredChips(stack);
    return stack;
}

engine::FrameTask ColorBomb::ClearColor(int color) {
    Chip* self = chip();
    const Slot* cell = self ? self->slot.get() : nullptr;
    const int2 origin = cell ? cell->coord : int2(0, 0);
    int ring = 0;
    for (auto& [distance, coord] : Targets(origin, color, self)) {
        // One wait per ring crossed, empty rings included: a nearest target in ring 3 goes off
        // after 0.09 s, and the others of its ring follow without a further wait.
        for (; ring < distance; ++ring) co_await engine::WaitSeconds(kRingDelay);
        Slot* s = Slot::GetSlot(coord);
        // The waits let chips move or die, so the cell is read again. Whatever chip now rests
        // there is tested, and one that has left is not followed.
        if (!s || !Takes(s->chip(), color)) continue;
        SimpleBomb::Crush(coord);
        if (AnimationAssistant::main)
            AnimationAssistant::main->Explode(s->transform().position(), 2, 10);
    }
}

engine::FrameTask ColorBomb::Destroying() {
    Chip* self = BeginDestroying();
    if (!self) co_return;
    self->Play("Destroying");
    AudioAssistant::Shot("BombCrush");
    // A later event, so the bombs it reaches go off even if born in this one.
    NextEvent();
    const int color = MostCommonColor();
    if (color >= 0) co_await ClearColor(color);
    co_await engine::WaitSeconds(0.1);
    // Kept until after the wave, because ClearColor measures its rings from the cell the bomb
    // holds.
    self->ParentRemove();
    self->setBusy(false);
    while (self->IsPlaying("Destroying")) co_await engine::NextFrame();
    gameObject()->scene().Destroy(gameObject());
}

void ColorBomb::ColorMix(Chip* secondary) {
    // Colour and kind are read now and handed on by value, so the routine does not depend on the
    // partner outliving the swap. Without a partner the mix acts like one with a plain chip of the
    // commonest colour.
    int color = secondary ? secondary->id : MostCommonColor();
    std::string kind = secondary ? secondary->chipType : "SimpleChip";
    // Two colour bombs: every chip goes.
    if (kind == "ColorBomb") color = kEveryChip;
    StartTask(ColorMixRoutine(color, kind));
}

engine::FrameTask ColorBomb::ColorMixRoutine(int color, std::string kind) {
    Chip* self = chip();
    if (!self) co_return;
    self->setBusy(true);
    self->destroyable = false;
    NextEvent();
    self->Play("Destroying");
    AudioAssistant::Shot("BombCrush");

    // A plain partner of colour 3 leads to ClearColor(3), and a second colour bomb to
    // ClearColor(-2), which passes the test against -1 below. An uncoloured partner has id -1, so
    // neither branch runs and the bomb just leaves.
    const bool bombs = kind != "SimpleChip" && kind != "ColorBomb";
    if (bombs && color >= 0 && FieldAssistant::main) {
        // Every plain chip of the colour becomes a bomb of the swapped kind...
        for (auto& [distance, coord] :
             Targets(self->slot ? self->slot->coord : int2(0, 0), color, self)) {
            Slot* s = Slot::GetSlot(coord);
            if (s && s->chip() && s->chip()->chipType == "SimpleChip")
                FieldAssistant::main->AddPowerup(coord, kind);
        }
        co_await engine::WaitSeconds(0.3);
        // ...and, in a later event than their birth, all of them go off.
        NextEvent();
        // Found by colour and kind rather than from the earlier list, so a matching bomb that was
        // already on the board goes off too.
        for (Slot* s : Slot::AllLive())
            if (Chip* c = s->chip(); c && c != self && c->id == color && c->chipType == kind)
                c->DestroyChip();
    } else if (color != -1) {
        co_await ClearColor(color);
    }
    co_await engine::WaitSeconds(0.2);

    self->setBusy(false);
    while (self->IsPlaying()) co_await engine::NextFrame();
    LeaveAfterMix(*self);
}

bool ColorBomb::Invoke(std::string_view operation, const std::any& argument) {
    if (operation != "ColorMix") return false;
    ColorMix(MixPartner(argument));
    return true;
}

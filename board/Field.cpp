#include "board/Field.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/LevelProfile.h"
#include "board/Utils.h"
#include "chips/Chip.h"
#include "engine/Random.h"
#include "session/SessionAssistant.h"

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    if (profile.slots)
        for (const SlotSettings& s : *profile.slots) slots.Add(s.position, s.GetClone());
    FirstChipGeneration();
}

namespace {

// The level's colours are the mask's first colorCount entries. A colour some
// order asks for is swapped in for one no order asks for; no draw is taken,
// so a level without orders shuffles as it always has.
void KeepOrderedColoursInPlay(std::array<std::int32_t, Chip::colorCount>& mask, int colorCount) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level || level->orders.empty()) return;
    const int inPlay = std::clamp(colorCount, 1, Chip::colorCount);
    auto ordered = [level](std::int32_t colour) {
        return std::any_of(level->orders.begin(), level->orders.end(),
                           [colour](const ColourOrder& o) { return o.color == colour; });
    };
    for (int out = inPlay; out < Chip::colorCount; ++out) {
        if (!ordered(mask[static_cast<std::size_t>(out)])) continue;
        for (int in = 0; in < inPlay; ++in)
            if (!ordered(mask[static_cast<std::size_t>(in)])) {
                std::swap(mask[static_cast<std::size_t>(in)], mask[static_cast<std::size_t>(out)]);
                break;
            }
    }
}

}  // namespace

void Field::FirstChipGeneration() {
    for (auto& [position, s] : slots)
        if (s.color_id == 0) s.color_id = NewRandomChip(position);
    for (auto& [position, s] : slots)
        if (s.color_id > 0) s.color_id -= 1;

    // Every index moves: each one is exchanged with a partner below it, so the
    // same level looks different each time it is played.
    decltype(SessionAssistant::colorMask) mask{};
    static_assert(mask.size() == Chip::colorCount);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<std::int32_t>(i);
    for (int i = static_cast<int>(mask.size()) - 1; i >= 1; --i) {
        int j = engine::Random::Rules().Range(0, i);
        std::swap(mask[static_cast<std::size_t>(i)], mask[static_cast<std::size_t>(j)]);
    }
    KeepOrderedColoursInPlay(mask, colorCount);
    if (SessionAssistant::main) SessionAssistant::main->colorMask = mask;

    for (auto& [position, s] : slots)
        if (s.color_id >= 0 && s.color_id < static_cast<int>(mask.size()))
            s.color_id = mask[static_cast<std::size_t>(s.color_id)];
}

int Field::NewRandomChip(int2 coord) {
    std::vector<int> candidates;
    for (int k = 1; k <= colorCount; ++k) candidates.push_back(k);
    for (Side side : Utils::straightSides) {
        const SlotSettings* n = GetSlot(coord + side);
        if (!n) continue;
        // A neighbour still open holds 0, which matches no candidate; it will avoid this cell's
        // colour when its own turn comes.
        std::erase(candidates, n->color_id);
    }
    if (!candidates.empty()) return Utils::GetRandom(candidates);
    return engine::Random::Rules().Range(1, colorCount + 1);
}

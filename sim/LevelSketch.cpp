/*
 * Draws a level as rows of text, one character per cell, top row first. Places without a slot stay
 * blank, and slots outside the clamped size are skipped.
 */
#include "sim/LevelSketch.h"

#include <algorithm>

#include "board/LevelProfile.h"

namespace sim {

std::vector<std::string> LevelSketch(const LevelProfile& level) {
    const int w = std::clamp(level.width, 0, LevelProfile::maxSize);
    const int h = std::clamp(level.height, 0, LevelProfile::maxSize);
    std::vector<std::string> rows(static_cast<std::size_t>(h),
                                  std::string(static_cast<std::size_t>(w), ' '));
    // Every level marks exits; they matter only where drops come.
    const bool drops = level.HasGoal("drops");
    for (const SlotSettings& s : *level.slots) {
        const int x = s.position.x, y = s.position.y;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        // Later tests overwrite earlier ones, so a generator under a crate shows as '#', and moss
        // wins over everything.
        char c = 'o';
        if ((!s.chip.empty() && s.chip != "SimpleChip") || s.color_id != 0) c = '*';
        if (s.generator) c = '^';
        if (s.sugarDropSlot && drops) c = 'e';
        if (s.HasCrate()) c = '#';
        if (s.HasMoss()) c = 'm';
        // Level rows count upwards from the bottom: with a height of 9, y = 0 lands in row 8.
        rows[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)] = c;
    }
    return rows;
}

}  // namespace sim

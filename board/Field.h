#pragma once
// The board record of one play, made from a copy of the current level.

#include <vector>

#include "board/LevelProfile.h"
#include "board/OrderedDictionary.h"
#include "board/SlotSettings.h"
#include "board/int2.h"

class Field {
  public:
    int width = 0;
    int height = 0;
    int colorCount = 0;
    // Private copies of the level's cell records by position, in the level's order.
    OrderedDictionary<int2, SlotSettings> slots;
    // Boards have no walls; nothing fills these.
    std::vector<int2> wall_horizontal;
    std::vector<int2> wall_vertical;
    int targetValue = 0;

    Field() = default;
    // Copies the size and colours and clones the cell records; the first record
    // for a coordinate wins. Then decides the starting colours (FirstChipGeneration).
    explicit Field(const LevelProfile& profile);

    // Draws the open colours so that no two open straight neighbours match, and
    // maps the level's colour indices through a fresh colour order, stored in
    // SessionAssistant::main->colorMask. Rewrites the records' color_id to colour ids.
    void FirstChipGeneration();
    // A 1-based colour group that none of the cell's straight neighbours holds
    // yet, if there is one; otherwise any group.
    int NewRandomChip(int2 coord);

    // The cell record at a coordinate, or none for a hole.
    SlotSettings* GetSlot(int2 pos) { return slots.Find(pos); }
    SlotSettings* GetSlot(int x, int y) { return GetSlot(int2(x, y)); }
};

#include "board/Field.h"

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    if (profile.slots)
        for (const SlotSettings& s : *profile.slots) slots.Add(s.position, s.GetClone());
    // The first chip generation of the starting colours follows here.
}

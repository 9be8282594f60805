/*
 * Destruction is the plain chip's routine, and the one chip endangered is that on the component's
 * own object.
 */
#include "chips/ContentChip.h"

#include "chips/Chip.h"
#include "chips/SimpleChip.h"
#include "engine/GameObject.h"

Chip* ContentChip::chip() {
    return _chip.Get(*this);
}

engine::FrameTask ContentChip::Destroying() {
    return SimpleChip::PlainDestruction(chip());
}

std::vector<Chip*>& ContentChip::GetDangeredChips(std::vector<Chip*>& stack) {
    stack.push_back(chip());
    return stack;
}

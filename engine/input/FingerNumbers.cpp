/*
 * Finds the lowest free number by trying 0, 1, 2 and so on against those held: with 0 and 2 taken,
 * a new finger gets 1.
 */
#include "engine/input/FingerNumbers.h"

namespace engine {

int FingerNumbers::Number(std::int64_t device, bool create) {
    auto it = numbers_.find(device);
    if (it != numbers_.end()) return it->second;
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& [k, v] : numbers_) taken = taken || v == id;
        if (!taken) break;
    }
    numbers_[device] = id;
    return id;
}

}  // namespace engine

#include "engine/Object.h"

namespace engine {
Handle Liveness::Acquire() {
    auto& g = generations_;
    auto& f = free_;
    if (g.empty()) g.push_back(0);  // the null handle
    if (!f.empty()) {
        std::uint32_t i = f.back();
        f.pop_back();
        return {i, g[i]};
    }
    g.push_back(1);
    return {static_cast<std::uint32_t>(g.size() - 1), 1};
}

void Liveness::Release(Handle h) {
    auto& g = generations_;
    if (!Alive(h)) return;
    ++g[h.index];
    if (g[h.index] == 0) g[h.index] = 1;  // skip 0 so a stale handle never matches again
    free_.push_back(h.index);
}

}  // namespace engine

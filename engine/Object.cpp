#include "engine/Object.h"

namespace engine {
namespace {
std::vector<std::uint32_t>& freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}
}  // namespace

std::vector<std::uint32_t>& Liveness::generations() {
    static std::vector<std::uint32_t> g(1, 0);  // index 0 is the null handle
    return g;
}

Handle Liveness::Acquire() {
    auto& g = generations();
    auto& f = freeList();
    if (!f.empty()) {
        std::uint32_t i = f.back();
        f.pop_back();
        return {i, g[i]};
    }
    g.push_back(1);
    return {static_cast<std::uint32_t>(g.size() - 1), 1};
}

void Liveness::Release(Handle h) {
    auto& g = generations();
    if (!Alive(h)) return;
    ++g[h.index];
    if (g[h.index] == 0) g[h.index] = 1;  // skip 0 so a stale handle never matches again
    freeList().push_back(h.index);
}

}  // namespace engine

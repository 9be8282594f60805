#pragma once
// The once-a-frame sweep of a back end's texture caches: each entry records
// `lastUsed`, the frame it was last drawn in, and one left undrawn for long
// is freed, to be made again if it is drawn again.

#include <cstdint>

namespace engine {

// Advances `frame` and, once every 60 frames, lets go of the entries of
// `cache` (a map whose values have `lastUsed`) unused for more than
// `idleFrames` frames that `mayFree` allows, calling `free` on each first.
template <class Cache, class Free, class MayFree>
void FreeIdleTextures(Cache& cache, std::uint64_t& frame, std::uint64_t idleFrames, Free free,
                      MayFree mayFree) {
    ++frame;
    if (frame % 60 != 0) return;
    for (auto it = cache.begin(); it != cache.end();) {
        if (frame - it->second.lastUsed > idleFrames && mayFree(it->second)) {
            free(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

template <class Cache, class Free>
void FreeIdleTextures(Cache& cache, std::uint64_t& frame, std::uint64_t idleFrames, Free free) {
    FreeIdleTextures(cache, frame, idleFrames, free, [](const auto&) { return true; });
}

}  // namespace engine

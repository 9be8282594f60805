// Every test program runs headless: SDL's dummy drivers and the software
// renderer, whether it is started by ctest, by scripts/test or by hand.
#include <cstdlib>

namespace {
struct HeadlessEnvironment {
    HeadlessEnvironment() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        ::setenv("SDL_RENDER_DRIVER", "software", 0);
    }
} headless;
}  // namespace

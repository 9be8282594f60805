#pragma once
// What a program that builds the game more than once (a test, a benchmark)
// does before each game, and undoes after it: the game keeps one scene per
// process, so its statics, the engine's clock, input, application state and
// the sounds heard are forgotten and the random streams seeded, and the game gets a
// preferences store of its own in a fresh temporary folder, removed when it
// goes. Construct it before the platform and the scene, destroy it after them.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Platform.h"

namespace support {

class FreshGame {
  public:
    // `name`: the store's folder under the temporary folder (make it unique to
    // the process and the test when programs may run side by side).
    FreshGame(const std::string& name, std::uint64_t seed);
    ~FreshGame();
    FreshGame(const FreshGame&) = delete;
    FreshGame& operator=(const FreshGame&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

// The shipped assets of this checkout.
std::string ShippedAssets();

// A headless, silent surface of this size on the software renderer.
platform::PlatformOptions HeadlessOptions(int width, int height,
                                          const std::string& assetsDir = ShippedAssets());

}  // namespace support

/*
 * Gives each game an emptied preferences folder and a seeded random stream, deletes the folder
 * afterwards, and supplies the asset path and platform options for a windowless run.
 */
#include "support/FreshGame.h"

#include "app/GameApp.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

namespace support {

FreshGame::FreshGame(const std::string& name, std::uint64_t seed)
    : dir_(std::filesystem::temp_directory_path() / name) {
    // A killed run skips the destructor and leaves its store behind.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Prefs::Shared().Open((dir_ / "prefs.sqlite").string());
    app::ForgetThePreviousGame();
    engine::Random::Seed(seed);
}

FreshGame::~FreshGame() {
    engine::Prefs::Shared().Close();
    // Filesystem errors land here; one thrown out of a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string ShippedAssets() {
    return std::string(MATCH3_SOURCE_DIR) + "/assets";
}

platform::PlatformOptions HeadlessOptions(int width, int height, const std::string& assetsDir) {
    // Options not set below keep their defaults.
    platform::PlatformOptions opt;
    opt.headless = true;
    opt.audio = false;
    opt.width = width;
    opt.height = height;
    opt.assetsDir = assetsDir;
    return opt;
}

}  // namespace support

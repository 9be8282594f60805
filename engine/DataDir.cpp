/*
 * Takes the player's data folder from the first source that is not empty, treating a blank
 * variable as unset, and creates it with its parents. A failed creation is only logged and the
 * path is still returned, so a result does not prove the folder exists.
 */
#include "engine/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace engine {

std::string DataDir::Resolve(const std::string& overridePath) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!overridePath.empty()) {
        dir = overridePath;
    } else if (const char* env = std::getenv("MATCH3_DATA_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "match3";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "match3";
    } else {
        dir = fs::temp_directory_path() / "match3";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

}  // namespace engine

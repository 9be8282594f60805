#pragma once
// Where the player's data lives: the --data-dir flag, else MATCH3_DATA_DIR, else
// $XDG_DATA_HOME/match3, else ~/.local/share/match3.

#include <string>

namespace engine {

class DataDir {
  public:
    // Resolves and creates the folder; `overridePath` wins when not empty.
    static std::string Resolve(const std::string& overridePath = "");
};

}  // namespace engine

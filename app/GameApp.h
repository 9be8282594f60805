#pragma once
// Assembles what the executable shows. The game's managers and pages are put
// together here (BuildGame); until they exist, or with --gallery, the window
// shows the art gallery.

#include <string>

namespace engine {
class Scene;
}

namespace app {

struct GameOptions {
    bool gallery = false;
    std::string assetsDir = "assets";
};

// Fills the scene; returns what it built: "game" or "gallery".
std::string BuildScene(engine::Scene& scene, const GameOptions& options);

// The game proper: managers, content, pages. False while the game's pages are
// not there yet.
bool BuildGame(engine::Scene& scene, const GameOptions& options);

}  // namespace app

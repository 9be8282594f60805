#include "app/GameApp.h"

#include "app/Gallery.h"
#include "engine/Scene.h"

namespace app {

bool BuildGame(engine::Scene& /*scene*/, const GameOptions& /*options*/) {
    // The managers (session, field, interface, sound, content, profile, map)
    // and the pages are created here once they exist.
    return false;
}

std::string BuildScene(engine::Scene& scene, const GameOptions& options) {
    if (!options.gallery && BuildGame(scene, options)) return "game";
    BuildGallery(scene);
    return "gallery";
}

}  // namespace app

#include "board/Level.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

std::map<int, std::shared_ptr<LevelProfile>> Level::all;

void Level::Awake() {
    if (profile) {
        profile->level = gameObject()->siblingIndex() + 1;
        all.emplace(profile->level, profile);  // an earlier registration stays
    }
    gameObject()->scene().Destroy(gameObject());
}

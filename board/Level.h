#pragma once
// A level of the map scene. On coming into being it registers its profile under
// its number (a level read from a file has its levelID; otherwise its position
// among its siblings + 1) and removes its own object.

#include <map>
#include <memory>

#include "board/LevelProfile.h"
#include "engine/Component.h"

class Level : public engine::ComponentOf<Level> {
  public:
    // Level number -> profile. The first registration of a number wins; never cleared
    // in play (tests clear it).
    static std::map<int, std::shared_ptr<LevelProfile>> all;

    std::shared_ptr<LevelProfile> profile;

    Level() = default;
    explicit Level(std::shared_ptr<LevelProfile> p) : profile(std::move(p)) {}

    void Awake() override;

    // --- Level selection
    // Makes level `key` current and opens its start page; nothing for an
    // unknown level or while an interface panel animates.
    static void LoadLevel(int key);
    // The first registered level above `level`, past any gap; 0 after the last.
    static int NextAfter(int level);
};

#pragma once
// One map picture with its level-button anchors (the child "Buttons", one
// anchor per level in order) and its two ends.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class LevelMap;

class MapLocation : public engine::ComponentOf<MapLocation> {
  public:
    // The top and the bottom end of the map.
    engine::Ref<engine::GameObject> nextLocationConnector;
    engine::Ref<engine::GameObject> previousLocationConnector;
    engine::Ref<MapLocation> nextLocation;
    engine::Ref<MapLocation> previousLocation;
    engine::Ref<LevelMap> map;
    engine::Rect mapRect;

    void CreateButtons();
    int GetLevelCount() const;

    void Start() override;
};

/*
 * Scales its object each frame by how far the lower edge of the camera's view is above the map's
 * bottom connector.
 */
#include "ui/ShrinkOverMap.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "map/LevelMap.h"
#include "map/MapLocation.h"

// A smooth step from 1 to smallest: with 0.55 and 1.5, a height of 0.75 gives k 0.5 and scale
// 0.775.
float ShrinkOverMap::ScaleAt(float above, float smallest, float over) {
    if (over <= 0) return smallest;
    const float k = std::clamp(above / over, 0.0f, 1.0f);
    return 1 - (1 - smallest) * k * k * (3 - 2 * k);
}

void ShrinkOverMap::Update() {
    LevelMap* map = LevelMap::main;
    MapLocation* loc = map ? map->location.get() : nullptr;
    engine::Camera* cam = map ? map->mapCamera.get() : nullptr;
    if (!loc || !cam || !loc->previousLocationConnector) return;
    const float bottom = loc->previousLocationConnector->transform().position().y;
    // orthographicSize is half the view's height.
    const float above = cam->transform().position().y - cam->orthographicSize - bottom;
    const float s = ScaleAt(above, smallest, over);
    transform().localScale = {s, s, 1};
}

#pragma once
// The map's content: the "LevelButton" template and the map location with one
// button anchor per point of the road (assets/art/map_path.json).

#include <string>
#include <vector>

#include "content/LoadProblem.h"
#include "engine/Math.h"

class ContentAssistant;
namespace engine {
class GameObject;
}

// Registers "LevelButton" with the content (call Initialize afterwards).
void RegisterMapTemplates(ContentAssistant& content);

// One picture of the map, stacked bottom first: each episode has its own.
struct MapPicture {
    std::string sprite;
    float height = 0;  // map pixels
};

// Button positions of a road file, in map pixels from the bottom-left corner,
// the whole map's size and its pictures; problems are added to `problems`.
bool ReadMapPath(const std::string& path, engine::Vector2& pictureSize,
                 std::vector<engine::Vector2>& points, std::vector<LoadProblem>& problems,
                 std::vector<MapPicture>* pictures = nullptr);

// The location template: the pictures (one "map" over the whole size when
// none are given) stacked from the bottom, a "Buttons" child with one anchor
// per point (level order), and its two ends. Lives in the content's scene.
engine::GameObject* BuildMapLocationTemplate(ContentAssistant& content, engine::Vector2 pictureSize,
                                             const std::vector<engine::Vector2>& points,
                                             const std::vector<MapPicture>& pictures = {});

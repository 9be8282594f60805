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

// Button positions of a road file, in map pixels from the bottom-left corner,
// and the picture's size; problems are added to `problems`.
bool ReadMapPath(const std::string& path, engine::Vector2& pictureSize,
                 std::vector<engine::Vector2>& points, std::vector<LoadProblem>& problems);

// The location template: the picture "map", a "Buttons" child with one anchor
// per point (level order), and its two ends. Lives in the content's scene.
engine::GameObject* BuildMapLocationTemplate(ContentAssistant& content, engine::Vector2 pictureSize,
                                             const std::vector<engine::Vector2>& points);

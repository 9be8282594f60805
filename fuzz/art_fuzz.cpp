// The art manifest (assets/art/art.json) and the map's road (map_path.json):
// the same input through both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "content/MapTemplates.h"
#include "engine/Log.h"
#include "engine/render/Sprite.h"

// Runs each input through two readers in turn, by way of one path from WriteInput; the problems
// found are collected and dropped, since only the reading itself matters here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    const std::string& path = fuzz::WriteInput("art", data, size);
    engine::SpriteRegistry::LoadManifest(path);
    // SpriteRegistry is shared by all calls, so it is cleared before the next input.
    engine::SpriteRegistry::Clear();
    engine::Vector2 pictureSize{1024, 3072};
    std::vector<engine::Vector2> road;
    std::vector<MapPicture> pictures;
    std::vector<LoadProblem> problems;
    ReadMapPath(path, pictureSize, road, problems, &pictures);
    return 0;
}

// The map the game ships, on the scene the game builds: its road carries a
// button for every level file, each episode's levels stand on that episode's
// own picture, the road has no gaps between neighbouring levels, and the
// current level carries the pin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "app/GameApp.h"
#include "board/Level.h"
#include "board/LevelProfile.h"
#include "board/Slot.h"
#include "chips/Chip.h"
#include "content/MapTemplates.h"
#include "engine/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "map/LevelButton.h"
#include "map/LevelMap.h"
#include "map/MapLocation.h"
#include "platform/Platform.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

namespace {

const std::string kAssets = support::ShippedAssets();
constexpr int kEpisodeLevels = 15;

class ShippedMap : public platform_test::ShippedScene {
  protected:
    void SetUp() override { Open(90, 160, 3); }
};

int LevelFiles() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(kAssets + "/levels"))
        n += e.path().extension() == ".json";
    return n;
}

TEST_F(ShippedMap, EveryLevelHasAButtonOnItsEpisodesPicture) {
    ASSERT_NE(LevelMap::main, nullptr);
    MapLocation* location = LevelMap::main->location.get();
    ASSERT_NE(location, nullptr);
    // Every shipped file is a level (a broken one would leave a hole in the numbers).
    ASSERT_EQ(static_cast<int>(Level::all.size()), LevelFiles());

    std::map<int, LevelButton*> buttons;
    for (LevelButton* b : scene.FindObjectsOfType<LevelButton>(true)) buttons[b->level] = b;
    ASSERT_EQ(buttons.size(), Level::all.size()) << "the road ends before the last level";

    // The pictures, bottom first, named as the map file lists them.
    engine::Vector2 size;
    std::vector<engine::Vector2> road;
    std::vector<LoadProblem> problems;
    std::vector<MapPicture> pictures;
    ASSERT_TRUE(ReadMapPath(kAssets + "/art/map_path.json", size, road, problems, &pictures));
    ASSERT_GE(pictures.size() * kEpisodeLevels, buttons.size());

    engine::Vector3 previous{};
    for (auto& [level, button] : buttons) {
        const MapPicture& own = pictures[static_cast<std::size_t>((level - 1) / kEpisodeLevels)];
        ASSERT_NE(engine::SpriteRegistry::Find(own.sprite), nullptr) << own.sprite;
        engine::GameObject* picture = location->gameObject()->Find(own.sprite);
        ASSERT_NE(picture, nullptr) << own.sprite;
        const engine::Vector3 at = button->transform().position();
        const engine::Vector3 centre = picture->transform().position();
        const float halfW = size.x / 200, halfH = own.height / 200;
        EXPECT_LT(std::fabs(at.x - centre.x), halfW) << "level " << level;
        EXPECT_LT(std::fabs(at.y - centre.y), halfH)
            << "level " << level << " is not on " << own.sprite;
        if (level > 1) {
            // Neighbours a step along the road apart: no gap, no overlap.
            const float step = std::hypot(at.x - previous.x, at.y - previous.y);
            EXPECT_GT(step, 1.0f) << "levels " << level - 1 << " and " << level << " overlap";
            EXPECT_LT(step, 2.2f) << "the road jumps between levels " << level - 1 << " and "
                                  << level;
        }
        previous = at;
        // A fresh profile stands on level 1: its pin alone is up.
        engine::GameObject* marker = button->gameObject()->Find("Marker");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->activeSelf(), level == 1) << "level " << level;
    }
}

TEST_F(ShippedMap, ThePicturesCoverTheMapFromEndToEnd) {
    MapLocation* location = LevelMap::main->location.get();
    ASSERT_NE(location, nullptr);
    const float bottom = location->previousLocationConnector->transform().position().y;
    const float top = location->nextLocationConnector->transform().position().y;
    std::vector<std::pair<float, float>> spans;
    for (engine::SpriteRenderer* s : scene.FindObjectsOfType<engine::SpriteRenderer>()) {
        if (s->gameObject()->parent() != location->gameObject()) continue;
        const engine::SpriteInfo* info = s->sprite.info();
        ASSERT_NE(info, nullptr) << s->sprite.name();
        const float y = s->transform().position().y, h = info->height / 100;
        spans.push_back({y - h / 2, y + h / 2});
    }
    ASSERT_FALSE(spans.empty());
    std::sort(spans.begin(), spans.end());
    EXPECT_NEAR(spans.front().first, bottom, 1e-3);
    EXPECT_NEAR(spans.back().second, top, 1e-3);
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_NEAR(spans[i].first, spans[i - 1].second, 1e-3) << "a seam between pictures";
}

}  // namespace

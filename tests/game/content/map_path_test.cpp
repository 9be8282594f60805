// The road file of the map: its pictures stack up to the map's height, and a
// mistake in them names the file and the field.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/MapTemplates.h"

namespace {

// Writes the JSON to a temporary file and returns its path. The stream is closed before the
// return, so the caller can read at once. The name depends on the process alone, so a second call
// overwrites the file of the first.
std::string WriteRoad(const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("match3-map-path-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << text;
    return path.string();
}

TEST(MapPath, PicturesAreReadBottomFirst) {
    // The picture heights 100 and 200 add up to the map height of 300, as the reader demands.
    const std::string path =
        WriteRoad(R"({"width": 1024, "height": 300, "pictures": [{"sprite": "low", "height": 100},)"
                  R"( {"sprite": "high", "height": 200}], "points": [[10, 20], [30, 250]]})");
    engine::Vector2 size;
    std::vector<engine::Vector2> points;
    std::vector<LoadProblem> problems;
    std::vector<MapPicture> pictures;
    ASSERT_TRUE(ReadMapPath(path, size, points, problems, &pictures));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].sprite, "low");
    EXPECT_EQ(pictures[1].height, 200);
    EXPECT_EQ(points.size(), 2u);
    std::filesystem::remove(path);
}

TEST(MapPath, MistakesInThePicturesNameTheField) {
    struct Case {
        // A piece of JSON that is put between the map's size and its points.
        const char* pictures;
        const char* field;
        // A part of the expected reason, searched for within the whole text.
        const char* reason;
    };
    // Each case breaks a different rule. In the third, 0 + 300 does match the map's height, so the
    // check of the single height has to refuse it. In the fourth both heights are bad and cancel
    // out, yet just the first is reported. In the last, 100 + 100 = 200 falls short of 300.
    const Case cases[] = {
        {R"("pictures": {"sprite": "a"})", "pictures", "not a list"},
        {R"("pictures": [{"sprite": "a", "height": 300}, {"height": 10}])", "pictures[1]",
         "sprite name"},
        {R"("pictures": [{"sprite": "a", "height": 0}, {"sprite": "b", "height": 300}])",
         "pictures[0].height", "above 0"},
        {R"("pictures": [{"sprite": "a", "height": 1e36}, {"sprite": "b", "height": -1e36}])",
         "pictures[0].height", "at most 16384, is 1e+36"},
        {R"("pictures": [{"sprite": "a", "height": 100}, {"sprite": "b", "height": 100}])",
         "pictures", "not the map's height 300"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteRoad(std::string(R"({"width": 1024, "height": 300, )") +
                                           c.pictures + R"(, "points": [[1, 2]]})");
        engine::Vector2 size;
        std::vector<engine::Vector2> points;
        std::vector<LoadProblem> problems;
        std::vector<MapPicture> pictures;
        EXPECT_FALSE(ReadMapPath(path, size, points, problems, &pictures)) << c.pictures;
        // This must stop the test on failure, because the lines after it read problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.pictures;
        EXPECT_EQ(problems[0].path, path);
        EXPECT_EQ(problems[0].field, c.field) << c.pictures;
        EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos) << problems[0].reason;
        // In the second case the first picture is good by itself, but it must not be handed out
        // once the next one fails.
        EXPECT_TRUE(pictures.empty()) << "a bad list is not half used";
        std::filesystem::remove(path);
    }
}

}  // namespace

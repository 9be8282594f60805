// Rasterised art is kept in the user's cache folder and read on later starts;
// a cache file that is damaged, or made from other art or for another pixel
// density, is never used: the picture is rasterised again, silently.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "platform/ArtCache.h"
#include "platform/ArtLibrary.h"

namespace {

namespace fs = std::filesystem;

// An art folder of its own with one picture, "dot", and a cache folder.
class ArtCacheTest : public ::testing::Test {
  protected:
    fs::path root = fs::temp_directory_path() / ("match3-art-cache-" + std::to_string(::getpid()));
    int warnings = 0;
    int subscription = 0;

    // The sprite registry is the process's: a manifest read before (the
    // shipped art) would be rasterised again from this folder.
    void SetUp() override {
        engine::SpriteRegistry::Clear();
        fs::remove_all(root);
        fs::create_directories(root / "art");
        std::ofstream(root / "art" / "art.json") << R"({"pixels_per_unit": 100, "sprites": {
            "dot": {"file": "dot.svg", "width": 16, "height": 8}}})";
        Paint("#ff0000");
        subscription = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Message) ++warnings;
        });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(subscription);
        fs::remove_all(root);
        engine::SpriteRegistry::Clear();
    }
    void Paint(const std::string& colour) {
        std::ofstream(root / "art" / "dot.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8" viewBox="0 0 16 8">)"
            << R"(<rect width="16" height="8" fill=")" << colour << R"("/></svg>)";
    }
    platform::ArtCache Cache() const { return platform::ArtCache((root / "cache").string()); }

    struct Start {
        std::vector<unsigned char> pixels;
        int w = 0, h = 0;
        int rasterised = 0;
    };
    // One start of the game's art: the manifest loaded, the picture drawn once.
    Start Load(float scale = 1) const {
        platform::ArtLibrary art;
        art.setCache(Cache());
        EXPECT_TRUE(art.Load((root / "art" / "art.json").string(), scale));
        const platform::SpritePixels& p = art.Get("dot");
        EXPECT_FALSE(p.missing);
        Start s;
        s.rasterised = art.rasterisedCount();
        s.w = p.surface->w;
        s.h = p.surface->h;
        for (int y = 0; y < s.h; ++y) {
            auto* row = static_cast<unsigned char*>(p.surface->pixels) + y * p.surface->pitch;
            s.pixels.insert(s.pixels.end(), row, row + s.w * 4);
        }
        return s;
    }
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> out;
        if (fs::exists(root / "cache"))
            for (auto& e : fs::directory_iterator(root / "cache")) out.push_back(e.path());
        return out;
    }
};

TEST_F(ArtCacheTest, ALaterStartReadsThePixelsTheFirstOneMade) {
    Start first = Load();
    EXPECT_EQ(first.rasterised, 1);
    EXPECT_EQ(CacheFiles().size(), 1u);
    Start second = Load();
    EXPECT_EQ(second.rasterised, 0);
    EXPECT_EQ(second.pixels, first.pixels);
    EXPECT_EQ(warnings, 0);
}

struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

class DamagedCache : public ArtCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCache, IsRebuiltSilently) {
    Start first = Load();
    ASSERT_EQ(CacheFiles().size(), 1u);
    GetParam().apply(CacheFiles()[0]);
    Start second = Load();
    EXPECT_EQ(second.pixels, first.pixels);
    EXPECT_EQ(warnings, 0);
    // Written again whole: the start after reads it.
    Start third = Load();
    EXPECT_EQ(third.rasterised, 0);
    EXPECT_EQ(third.pixels, first.pixels);
}

void FlipAPixel(const fs::path& f) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.seekg(-5, std::ios::end);
    char c = 0;
    io.read(&c, 1);
    io.seekp(-5, std::ios::end);
    c = static_cast<char>(c ^ 0x5a);
    io.write(&c, 1);
}
void CutShort(const fs::path& f) {
    fs::resize_file(f, fs::file_size(f) / 2);
}
void Empty(const fs::path& f) {
    std::ofstream(f, std::ios::trunc);
}
// The same length, but not a cache file at all.
void Garbage(const fs::path& f) {
    std::string junk(static_cast<std::size_t>(fs::file_size(f)), 'x');
    std::ofstream(f, std::ios::binary | std::ios::trunc) << junk;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedCache,
                         ::testing::Values(Damage{"APixelChanged", FlipAPixel},
                                           Damage{"CutShort", CutShort}, Damage{"Empty", Empty},
                                           Damage{"Garbage", Garbage}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtCacheTest, ChangedArtIsRasterisedAgain) {
    Start red = Load();
    Paint("#0000ff");
    Start blue = Load();
    EXPECT_EQ(blue.rasterised, 1);
    EXPECT_NE(blue.pixels, red.pixels);
    // RGBA32 is red, green, blue, alpha in memory.
    EXPECT_EQ(blue.pixels[2], 255);
    EXPECT_EQ(blue.pixels[0], 0);
    EXPECT_EQ(warnings, 0);
}

TEST_F(ArtCacheTest, AnotherPixelDensityHasItsOwnPixels) {
    Start one = Load(1);
    Start two = Load(2);
    EXPECT_EQ(two.rasterised, 1);
    EXPECT_EQ(two.w, 2 * one.w);
    EXPECT_EQ(two.h, 2 * one.h);
    Start again = Load(1);
    EXPECT_EQ(again.rasterised, 0);
    EXPECT_EQ(again.pixels, one.pixels);
}

}  // namespace

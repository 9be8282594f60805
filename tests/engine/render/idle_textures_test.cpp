// A texture cache's sweep frees what has gone undrawn for too long, and only
// that: once a second, never an entry drawn lately or one the cache keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/IdleTextures.h"

namespace {

struct Entry {
    std::uint64_t lastUsed = 0;
    bool small = false;
};

TEST(IdleTextures, FreesOnlyLongUnusedEntriesOnceASecond) {
    std::map<std::string, Entry> cache{
        {"drawn", {}}, {"idle", {}}, {"idle small", {0, true}}, {"late", {}}};
    std::uint64_t frame = 0;
    std::vector<std::string> freed;
    auto endFrame = [&] {
        engine::FreeIdleTextures(
            cache, frame, 100,
            [&](const Entry& e) {
                for (const auto& [name, entry] : cache)
                    if (&entry == &e) freed.push_back(name);
            },
            [](const Entry& e) { return !e.small; });
    };
    // "drawn" every frame, "late" last drawn at frame 30.
    for (int i = 0; i < 119; ++i) {
        cache["drawn"].lastUsed = frame;
        if (frame == 30) cache["late"].lastUsed = frame;
        endFrame();
    }
    EXPECT_TRUE(freed.empty());  // at frame 60 nothing was idle long enough
    cache["drawn"].lastUsed = frame;
    endFrame();  // frame 120: "idle" is 120 frames old, "late" 90
    EXPECT_EQ(freed, std::vector<std::string>{"idle"});
    EXPECT_EQ(cache.size(), 3u);
    for (int i = 0; i < 60; ++i) {
        cache["drawn"].lastUsed = frame;
        endFrame();
    }
    EXPECT_EQ(freed, (std::vector<std::string>{"idle", "late"}));
    EXPECT_TRUE(cache.contains("drawn"));
    EXPECT_TRUE(cache.contains("idle small"));
}

}  // namespace

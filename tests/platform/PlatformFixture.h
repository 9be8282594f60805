/*
 * Gives tests a known picture to draw and ways to check the result. MakeArtFolder writes the
 * manifest and returns the folder, which the caller must delete. ReadPixel and EXPECT_PIXEL then
 * compare a surface's colours, while a LogRecorder alive during the run collects what was logged.
 */
#pragma once
// Shared set-up for the back end's tests: a temporary folder with a tiny art
// manifest (a white square and a white disc), and a log recorder.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Sprite.h"

namespace platform_test {

// The performance counter in the folder's name keeps repeated calls with one `name` apart.
inline std::filesystem::path MakeArtFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(static_cast<long long>(SDL_GetPerformanceCounter())));
    std::filesystem::create_directories(dir / "art");
    std::ofstream(dir / "art" / "square.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
           R"(<rect x="0" y="0" width="100" height="100" fill="#ffffff"/></svg>)";
    // "broken" names a file that is never written, so a test can ask for a sprite whose picture
    // cannot be read.
    std::ofstream(dir / "art" / "art.json") << R"({"pixels_per_unit":100,"sprites":{
        "square":{"file":"square.svg","width":100,"height":100,"pivot":[0.5,0.5]},
        "broken":{"file":"no_such_file.svg","width":10,"height":10,"pivot":[0.5,0.5]}}})";
    return dir;
}

// Every log line while it lives.
class LogRecorder {
  public:
    LogRecorder() {
        engine::Log::SetEcho(false);
        // The callback holds `this`, so a recorder must stay where it was constructed until its
        // destructor unsubscribes.
        id_ =
            engine::Log::Subscribe([this](const engine::LogEntry& e) { lines.push_back(e.text); });
    }
    ~LogRecorder() {
        engine::Log::Unsubscribe(id_);
        engine::Log::SetEcho(true);
    }
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

  private:
    int id_;
};

struct Pixel {
    int r, g, b;
};

// Rows are counted from the bottom: on a surface 100 high, yFromBottom 0 reads row 99. The surface
// must have four bytes a pixel and contain the point.
inline Pixel ReadPixel(SDL_Surface* s, int x, int yFromBottom) {
    int y = s->h - 1 - yFromBottom;
    Uint32 v = 0;
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

}  // namespace platform_test

#define EXPECT_PIXEL(surface, x, y, R, G, B)                      \
    do {                                                          \
        auto px_ = platform_test::ReadPixel(surface, x, y);       \
        EXPECT_NEAR(px_.r, R, 3) << "red at " << x << "," << y;   \
        EXPECT_NEAR(px_.g, G, 3) << "green at " << x << "," << y; \
        EXPECT_NEAR(px_.b, B, 3) << "blue at " << x << "," << y;  \
    } while (0)

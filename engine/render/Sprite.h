#pragma once
// A picture by name. The art manifest (assets/art/art.json) tells each sprite's
// size in pixels at 1x, its pivot and its nine-slice borders; the back end
// rasterises the pictures, the engine only needs the numbers to lay things out.

#include <map>
#include <string>

#include "engine/Math.h"

namespace engine {

struct SpriteInfo {
    std::string name;
    std::string file;  // relative to the manifest's folder
    float width = 0;   // pixels at 1x
    float height = 0;
    Vector2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left corner
    // Nine-slice borders in pixels at 1x: left, top, right, bottom; all 0 = not sliced.
    float slice[4] = {0, 0, 0, 0};
    // Most pixels per manifest pixel worth rasterising (0: as many as the screen
    // asks); big backgrounds seen mostly zoomed out cap it to start faster.
    float maxScale = 0;
    bool sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }
};

class Sprite {
  public:
    Sprite() = default;
    Sprite(std::string n) : name_(std::move(n)) {}
    Sprite(const char* n) : name_(n ? n : "") {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    explicit operator bool() const { return !name_.empty(); }
    bool operator==(const Sprite& o) const = default;

    // The manifest entry, or null when the name is unknown.
    const SpriteInfo* info() const;
    // Size in pixels at 1x (0 when unknown).
    Vector2 pixelSize() const;
    // Size in world units at the manifest's pixels per unit (1 x 1 when unknown).
    Vector2 worldSize() const;

  private:
    std::string name_;
};

class SpriteRegistry {
  public:
    // Reads a manifest; returns false (with a logged error) when it cannot be read.
    // Entries already registered under the same name are replaced.
    static bool LoadManifest(const std::string& path);
    static void Register(const SpriteInfo& info);
    static const SpriteInfo* Find(const std::string& name);
    static const std::map<std::string, SpriteInfo>& all();
    // The folder the last manifest was read from (where the sprite files are).
    static const std::string& folder();
    static float pixelsPerUnit();
    static void SetPixelsPerUnit(float ppu);
    static void Clear();
};

}  // namespace engine

#pragma once
// The game's pictures as WebGL textures: every sprite of the art manifest
// rasterised by the browser once, at start-up, for the screen's pixel density.
// A sprite that is missing (unknown name, missing or unreadable file) draws as
// a magenta box, with one warning per name.

#include <map>
#include <string>

namespace platform::web {

class WebArt {
  public:
    // Reads the manifest into engine::SpriteRegistry and starts rasterising
    // every sprite at `rasterScale` times its manifest size (no side above
    // 4096 pixels). False if the manifest is unreadable.
    bool Load(const std::string& manifestPath, float rasterScale);
    // After the browser has drawn them all: warns about those it could not read.
    void ReportMissing();

    struct Entry {
        int texture = 0;
        bool missing = false;
        std::string file;  // where the picture is read from
    };
    const Entry& Get(const std::string& name);

  private:
    std::map<std::string, Entry> entries_;
    Entry placeholder_;
    bool placeholderMade_ = false;
};

}  // namespace platform::web

#pragma once
// Text drawn by the browser with the game's font: white glyphs rendered once
// per (text, size, style, alignment) into a texture that the drawing code
// tints; textures unused for a while are freed.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/TextMesh.h"

namespace platform::web {

inline constexpr const char* kFontFile = "/assets/fonts/DejaVuSans.ttf";

class WebText {
  public:
    // Makes engine::TextMetrics measure with the browser's font.
    void InstallMeasurer();

    struct Entry {
        int texture = 0;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    // Null when the text is empty.
    const Entry* Get(const std::string& text, int pixelSize, engine::FontStyle style,
                     engine::TextAnchor align);
    // Frees textures not used for a while; call once a frame.
    void EndFrame();

  private:
    std::map<std::tuple<std::string, int, int, int>, Entry> cache_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform::web

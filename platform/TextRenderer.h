#pragma once
// Text through SDL2_ttf: white glyphs rendered once per (text, size, style) into
// a texture that the drawing code tints. A font that cannot be opened is
// reported once; text is then skipped, never fatal.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/render/TextMesh.h"

namespace platform {

inline constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextRenderer {
  public:
    explicit TextRenderer(std::string fontPath = kDefaultFont);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool available() const { return reference_ != nullptr; }
    const std::string& fontPath() const { return path_; }
    // Makes engine::TextMetrics measure with this font.
    void InstallMeasurer();

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    // White text at a font size of `pixelSize` pixels; lines aligned by `align`'s
    // horizontal part. Null when there is no font or the text is empty.
    const Entry* Get(SDL_Renderer* r, const std::string& text, int pixelSize,
                     engine::FontStyle style, engine::TextAnchor align);
    // Frees textures not used for a while; call once a frame.
    void EndFrame();
    // Frees everything made for this renderer (before it is destroyed).
    void ForgetRenderer(SDL_Renderer* r);

  private:
    TTF_Font* Font(int pixelSize, engine::FontStyle style);
    std::string path_;
    // Size 64 in each style, for measuring; owned by fonts_, where a font's
    // style is set once, since changing it empties the font's glyph cache.
    TTF_Font* reference_ = nullptr;
    TTF_Font* referenceBold_ = nullptr;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<std::tuple<SDL_Renderer*, std::string, int, int, int>, Entry> cache_;
    std::uint64_t frame_ = 0;
    bool ttfInited_ = false;
};

}  // namespace platform

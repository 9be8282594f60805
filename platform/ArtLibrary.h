#pragma once
// The game's pictures as pixels: every sprite of the art manifest rasterised
// for the screen's pixel density, and turned into textures per renderer on
// first use. Rasterised pixels are kept in the art cache (ArtCache.h): at
// start-up only pictures the cache does not hold are rasterised (in
// parallel); the others are read from it when first drawn. A sprite that is missing (unknown name,
// missing or unreadable file) draws as a magenta box, with one warning per name.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/ArtCache.h"

namespace platform {

struct SpritePixels {
    SDL_Surface* surface = nullptr;  // owned
    float scale = 1;                 // surface pixels per manifest pixel
    bool missing = false;
};

class ArtLibrary {
  public:
    ArtLibrary();
    ~ArtLibrary();
    ArtLibrary(const ArtLibrary&) = delete;
    ArtLibrary& operator=(const ArtLibrary&) = delete;

    // Reads the manifest into engine::SpriteRegistry and rasterises every
    // sprite at `rasterScale` times its manifest size (capped so that no side
    // passes 4096 pixels), in parallel. Returns false if the manifest is unreadable.
    bool Load(const std::string& manifestPath, float rasterScale);
    float rasterScale() const { return rasterScale_; }
    double loadSeconds() const { return loadSeconds_; }

    // Never null: a missing sprite gets the magenta placeholder.
    const SpritePixels& Get(const std::string& name);

    // Drops the pixels of a picture that a renderer has copied into a texture
    // of its own, if the cache holds them: asked for again, they are read
    // from the cache. The reference Get returned for it is then invalid.
    void Release(const std::string& name);

    // Where rasterised pixels are kept between runs (before Load).
    void setCache(ArtCache cache) { cache_ = std::move(cache); }
    // Pictures rasterised by the last Load (the others came from the cache).
    int rasterisedCount() const { return rasterised_; }

  private:
    // Where a picture comes from and the pixels it is made into.
    struct Source {
        std::string path;
        int w = 0, h = 0;
        float scale = 1;
        std::uint64_t key = 0;
    };
    ArtCache cache_;
    std::map<std::string, Source> sources_;  // every picture of the manifest
    // Pictures the cache holds, read when first asked for.
    std::set<std::string> deferred_;
    int rasterised_ = 0;
    std::map<std::string, SpritePixels> pixels_;
    SpritePixels placeholder_;
    float rasterScale_ = 1;
    double loadSeconds_ = 0;
};

// Textures made from an ArtLibrary's surfaces for one renderer. A big
// texture that has not been drawn for a while (a map picture scrolled away,
// the level's background after the level) is let go, and made again from the
// art cache when it is drawn again.
class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, ArtLibrary& art) : renderer_(renderer), art_(art) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float scale = 1;
        bool missing = false;
        std::uint64_t lastUsed = 0;
    };
    // Valid until the next EndFrame.
    const Entry& Get(const std::string& spriteName);
    // A 1x1 white texture, for untextured quads.
    SDL_Texture* white();
    // Once a frame, after drawing: lets big textures unused for `idleFrames` go.
    void EndFrame(std::uint64_t idleFrames = 300);
    bool Holds(const std::string& spriteName) const { return entries_.count(spriteName) > 0; }

  private:
    SDL_Renderer* renderer_;
    ArtLibrary& art_;
    std::map<std::string, Entry> entries_;
    SDL_Texture* white_ = nullptr;
    std::uint64_t frame_ = 0;
};

}  // namespace platform

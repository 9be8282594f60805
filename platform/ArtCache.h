#pragma once
// Rasterised pictures kept on disk between runs, in the user's cache folder
// ($XDG_CACHE_HOME/match3/art, else ~/.cache/match3/art): one file per
// picture, named by the picture and a key made of its source file's bytes,
// its size in pixels and its scale, so that changed art or another pixel
// density never reads an old file. A file that is missing, cut short or whose
// pixels do not match their checksum reads as absent, and is written again.

#include <SDL.h>

#include <cstdint>
#include <string>

namespace platform {

class ArtCache {
  public:
    // The user's cache folder for art; empty when no home is known.
    static std::string DefaultFolder();
    // An empty folder turns the cache off.
    explicit ArtCache(std::string folder = DefaultFolder()) : folder_(std::move(folder)) {}

    static std::uint64_t Key(const std::string& sourceBytes, int w, int h, float scale);

    // Whether a file of the right size is there; its pixels are checked when read.
    bool Has(const std::string& name, std::uint64_t key, int w, int h) const;
    // The pixels (RGBA32, owned by the caller), or null.
    SDL_Surface* Read(const std::string& name, std::uint64_t key, int w, int h) const;
    // Written under a temporary name and renamed, so that a reader never sees
    // half a file; failures only cost the next start its time.
    void Write(const std::string& name, std::uint64_t key, SDL_Surface* pixels) const;

    std::string PathOf(const std::string& name, std::uint64_t key) const;
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};

}  // namespace platform

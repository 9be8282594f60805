/*
 * Keeps rasterised pictures as files made of a fixed header and tightly packed RGBA rows. A caller
 * makes a key from the source, asks Has for a quick test by file size, and gets the pixels from
 * Read, which checks header and checksum before it hands them out. After drawing a picture itself,
 * the caller passes it to Write. Failures are not reported beyond a false or null result, so the
 * caller must be able to draw the picture again.
 */
#include "platform/ArtCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/HashMix.h"

namespace platform {

namespace {

constexpr char kMagic[4] = {'M', '3', 'P', 'X'};
// Goes into both the header and the key, so raising it also changes the file names and older files
// are no longer found.
constexpr std::uint32_t kVersion = 1;

// Written to disk byte for byte, 32 bytes in the machine's own byte order: a change to these
// fields changes the file format and needs a new kVersion.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint32_t w, h;
    std::uint64_t key;
    std::uint64_t sum;
};

// A checksum of a block of bytes, eight at a time.
std::uint64_t Sum(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 0xCBF29CE484222325ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Copied out because `p + i` need not be aligned for a 64-bit read.
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = HashMix(h, v);
    }
    // The last n % 8 bytes go in singly: 20 bytes make two words and four single bytes.
    for (; i < n; ++i) h = HashMix(h, p[i]);
    return h;
}

std::size_t PixelBytes(int w, int h) {
    // Widened before multiplying, so that a large picture does not overflow int.
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
}

// An RGBA32 surface's pixels, row after row without the pitch's padding.
std::vector<unsigned char> Packed(const SDL_Surface* s) {
    const std::size_t row = static_cast<std::size_t>(s->w) * 4;
    std::vector<unsigned char> all(PixelBytes(s->w, s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(all.data() + y * row, static_cast<const char*>(s->pixels) + y * s->pitch, row);
    return all;
}

}  // namespace

std::string ArtCache::DefaultFolder() {
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
        return std::string(x) + "/match3/art";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/match3/art";
    return {};
}

std::uint64_t ArtCache::Key(const std::string& sourceBytes, int w, int h, float scale) {
    std::uint64_t k =
        Sum(reinterpret_cast<const unsigned char*>(sourceBytes.data()), sourceBytes.size());
    std::uint32_t s;
    std::memcpy(&s, &scale, 4);
    // Width in the upper half, height in the lower, so 64x32 and 32x64 differ. The cast keeps a
    // negative height from spilling into the width's bits.
    k = HashMix(k, static_cast<std::uint64_t>(w) << 32 | static_cast<std::uint32_t>(h));
    return HashMix(HashMix(k, s), kVersion);
}

std::string ArtCache::PathOf(const std::string& name, std::uint64_t key) const {
    std::string safe;
    // Separators and dots become "_", so "ui/star.big" gives "ui_star_big" and the name cannot
    // lead into another folder.
    for (char c : name)
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return folder_ + "/" + safe + "-" + hex + ".px";
}

bool ArtCache::Has(const std::string& name, std::uint64_t key, int w, int h) const {
    if (folder_.empty()) return false;
    std::error_code ec;
    auto size = std::filesystem::file_size(PathOf(name, key), ec);
    // A missing file sets `ec` instead of throwing. For 256x256 pixels the size must be 32 +
    // 262144 = 262176 bytes.
    return !ec && size == sizeof(Header) + PixelBytes(w, h);
}

SDL_Surface* ArtCache::Read(const std::string& name, std::uint64_t key, int w, int h) const {
    if (folder_.empty() || w <= 0 || h <= 0) return nullptr;
    std::ifstream in(PathOf(name, key), std::ios::binary);
    Header hd{};
    // A file shorter than the header fails here, before a surface is made.
    if (!in.read(reinterpret_cast<char*>(&hd), sizeof hd)) return nullptr;
    if (std::memcmp(hd.magic, kMagic, 4) != 0 || hd.version != kVersion || hd.key != key ||
        hd.w != static_cast<std::uint32_t>(w) || hd.h != static_cast<std::uint32_t>(h))
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    bool ok = true;
    // Read row by row because the surface may pad its rows, while the file does not.
    for (int y = 0; y < h && ok; ++y)
        ok = static_cast<bool>(in.read(static_cast<char*>(s->pixels) + y * s->pitch,
                                       static_cast<std::streamsize>(row)));
    std::uint64_t sum = 0;
    if (ok) {
        // Rows are contiguous when the pitch is the row's width.
        if (static_cast<std::size_t>(s->pitch) == row) {
            sum = Sum(static_cast<const unsigned char*>(s->pixels), PixelBytes(w, h));
        } else {
            // Write took the checksum over packed rows, so padding must stay out of it here too.
            const std::vector<unsigned char> all = Packed(s);
            sum = Sum(all.data(), all.size());
        }
    }
    // Nothing may follow the pixels.
    if (!ok || sum != hd.sum || in.peek() != std::char_traits<char>::eof()) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

void ArtCache::Write(const std::string& name, std::uint64_t key, SDL_Surface* pixels) const {
    if (folder_.empty() || !pixels || pixels->format->format != SDL_PIXELFORMAT_RGBA32) return;
    std::error_code ec;
    // A folder that already exists is no error.
    std::filesystem::create_directories(folder_, ec);
    if (ec) return;
    const int w = pixels->w, h = pixels->h;
    const std::vector<unsigned char> all = Packed(pixels);
    Header hd{};
    std::memcpy(hd.magic, kMagic, 4);
    hd.version = kVersion;
    hd.w = static_cast<std::uint32_t>(w);
    hd.h = static_cast<std::uint32_t>(h);
    hd.key = key;
    hd.sum = Sum(all.data(), all.size());
    // With the process id, this gives each write its own temporary name, also when threads or
    // several running games store the same picture.
    static std::atomic<unsigned> serial{0};
    const std::string path = PathOf(name, key);
    const std::string temp =
        path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    {
        // The block closes the stream at its end, so the file is complete before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&hd), sizeof hd);
        out.write(reinterpret_cast<const char*>(all.data()),
                  static_cast<std::streamsize>(all.size()));
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    // Both names are in the same folder, so this is a plain rename that replaces an older file of
    // that name.
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
}

}  // namespace platform

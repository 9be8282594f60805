/*
 * Makes RGBA pixels for the sprites of the manifest and textures from those pixels. Load splits
 * the sprites in two: names the disk cache holds are only noted in deferred_, the others become
 * tasks that a pool of threads works through, and their surfaces end up in pixels_.
 * ArtLibrary::Get serves pixels_ first, then fills in a deferred name, then falls back to the
 * placeholder. TextureCache::Get uploads those pixels and calls Release, which moves the name from
 * pixels_ back to deferred_. The maps have no locks, so apart from Load's own workers all calls
 * must come from one thread at a time.
 */
#include "platform/ArtLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/render/IdleTextures.h"
#include "engine/render/Sprite.h"
#include "platform/SoftQuads.h"

namespace platform {

namespace {

std::set<std::string>& warned() {
    static std::set<std::string> w;
    return w;
}

// The insert succeeds only the first time a name comes by, so a sprite asked for every frame logs
// once. The set is unlocked: Load's workers leave their error in the job, and the warning follows
// after they have ended.
void WarnOnce(const std::string& name, const std::string& why) {
    if (warned().insert(name).second)
        engine::Log::Warning("Sprite \"" + name + "\" " + why + "; drawn as a magenta box");
}

SDL_Surface* MakePlaceholder() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    SDL_Rect inner{2, 2, 12, 12};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 200, 0, 200, 255));
    return s;
}

// Takes ownership of `raw` and frees it even when the conversion fails; null passes straight
// through, so callers can hand over a loader's result unchecked.
SDL_Surface* ToRgba(SDL_Surface* raw) {
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return s;
}

// Only an SVG is drawn at w x h; other formats come back at the size stored in the file.
SDL_Surface* Rasterise(const std::string& path, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* raw = nullptr;
    auto dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    if (ext == "svg" || ext == "SVG")
        raw = IMG_LoadSizedSVG_RW(rw, w, h);
    else
        raw = IMG_Load_RW(rw, 0);
    // Neither loader closes the stream (the 0 above says so for IMG_Load_RW), so this one close
    // serves both branches.
    SDL_RWclose(rw);
    return ToRgba(raw);
}

// A file that is missing, empty or read short gives an empty string, which Load takes as a reason
// not to look in the cache.
std::string ReadFile(const std::string& path) {
    std::string out;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return out;
    Sint64 n = SDL_RWsize(rw);
    if (n > 0) {
        out.resize(static_cast<std::size_t>(n));
        if (SDL_RWread(rw, out.data(), 1, out.size()) != out.size()) out.clear();
    }
    SDL_RWclose(rw);
    return out;
}

// The root element of an SVG document with its size and view box.
struct SvgHeader {
    // `end` is the offset of the closing '>' itself, so the text from there on can be glued behind
    // a rewritten tag.
    std::size_t begin = 0, end = 0;  // of the opening <svg ...> tag
    float vx = 0, vy = 0, vw = 0, vh = 0;
    std::string rest;  // the tag's other attributes
};

// A plain text search, not an XML parser: it wants a double-quoted viewBox with four numbers
// parted by white space and a positive size. On false the caller draws the picture whole, so an
// unusual header costs speed only.
bool ParseHeader(const std::string& doc, SvgHeader& h) {
    h.begin = doc.find("<svg");
    if (h.begin == std::string::npos) return false;
    h.end = doc.find('>', h.begin);
    if (h.end == std::string::npos) return false;
    std::string tag = doc.substr(h.begin + 4, h.end - h.begin - 4);
    auto vb = tag.find("viewBox=\"");
    if (vb == std::string::npos) return false;
    auto close = tag.find('"', vb + 9);
    if (close == std::string::npos) return false;
    if (std::sscanf(tag.substr(vb + 9, close - vb - 9).c_str(), "%f %f %f %f", &h.vx, &h.vy, &h.vw,
                    &h.vh) != 4 ||
        h.vw <= 0 || h.vh <= 0)
        return false;
    // Keep every attribute but the size and the view box, which each strip sets.
    std::string rest = tag.substr(0, vb) + tag.substr(close + 1);
    // The space in front of the name matters: without it the search would also hit the end of
    // stroke-width="..." and cut that attribute apart.
    for (const char* attr : {"width=\"", "height=\""}) {
        auto a = rest.find(std::string(" ") + attr);
        if (a == std::string::npos) continue;
        auto q = rest.find('"', a + 1 + std::strlen(attr));
        if (q != std::string::npos) rest.erase(a, q - a + 1);
    }
    if (!rest.empty() && rest.back() == '/') return false;  // an empty document
    h.rest = rest;
    return true;
}

// One horizontal band, rows [row0, row1) of a w x h rasterisation, drawn on its
// own by narrowing the view box: big pictures are split across threads.
SDL_Surface* RasteriseBand(const std::string& doc, const SvgHeader& hd, int w, int h, int row0,
                           int row1) {
    // With h = 1024 and a view box 512 units high, a row is 0.5 units; rows 256 to 512 then start
    // 128 units below vy and span 128 units.
    float unitsPerRow = hd.vh / static_cast<float>(h);
    float y = hd.vy + row0 * unitsPerRow, bh = (row1 - row0) * unitsPerRow;
    char box[160];
    std::snprintf(box, sizeof box, " width=\"%g\" height=\"%g\" viewBox=\"%g %g %g %g\"", hd.vw, bh,
                  hd.vx, y, hd.vw, bh);
    std::string strip = doc.substr(0, hd.begin) + "<svg" + box + hd.rest + doc.substr(hd.end);
    // SDL reads straight from the string's memory without a copy, so `strip` must live until the
    // stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(strip.data(), static_cast<int>(strip.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, w, row1 - row0) : nullptr;
    if (rw) SDL_RWclose(rw);
    return ToRgba(raw);
}

}  // namespace

ArtLibrary::ArtLibrary() {
    // The placeholder stays outside pixels_, so failed names share this one surface and Release
    // never frees it.
    placeholder_.surface = MakePlaceholder();
    placeholder_.missing = true;
}

ArtLibrary::~ArtLibrary() {
    for (auto& [n, p] : pixels_) SDL_FreeSurface(p.surface);
    SDL_FreeSurface(placeholder_.surface);
}

bool ArtLibrary::Load(const std::string& manifestPath, float rasterScale) {
    auto t0 = std::chrono::steady_clock::now();
    rasterScale_ = rasterScale > 0 ? rasterScale : 1;
    if (!engine::SpriteRegistry::LoadManifest(manifestPath)) return false;
    struct Job {
        std::string name, path;
        int w, h;
        float scale;
        SDL_Surface* result = nullptr;
        std::string error;
        // Banded pictures: the document, its header and one surface per band.
        std::string doc;
        SvgHeader header;
        std::vector<SDL_Surface*> bands;
        std::uint64_t key = 0;
    };
    struct Task {
        std::size_t job;
        int band;  // -1: the whole picture
    };
    std::vector<Job> jobs;
    const std::string folder = engine::SpriteRegistry::folder();
    for (auto& [name, info] : engine::SpriteRegistry::all()) {
        // A picture already held is passed over; making it again would overwrite its entry and
        // leak the surface.
        if (pixels_.count(name)) continue;
        float longest = std::max(info.width, info.height);
        float scale = rasterScale_;
        if (info.maxScale > 0) scale = std::min(scale, info.maxScale);
        // The cap comes after maxScale and keeps the proportions: a longest side of 3000 at scale
        // 2 would give 6000 pixels, so the scale drops to about 1.365 and the side to 4096.
        if (longest * scale > 4096) scale = 4096 / longest;
        int w = std::max(1, static_cast<int>(std::lround(info.width * scale)));
        int h = std::max(1, static_cast<int>(std::lround(info.height * scale)));
        const std::string path = folder + "/" + info.file;
        std::string bytes = ReadFile(path);
        const std::uint64_t key = ArtCache::Key(bytes, w, h, scale);
        sources_[name] = {path, w, h, scale, key};
        if (!bytes.empty() && cache_.Has(name, key, w, h)) {
            deferred_.insert(name);
            continue;
        }
        // The bytes move into `doc`, so a banded picture is drawn from memory and the file is not
        // read twice.
        jobs.push_back({name, path, w, h, scale, nullptr, {}, std::move(bytes), {}, {}, key});
    }
    rasterised_ = static_cast<int>(jobs.size());
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    unsigned threadCount = std::clamp(std::thread::hardware_concurrency(), 1u, 12u);
    constexpr int kBandRows = 256;
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& j = jobs[i];
        // With 8 threads, a 1024 x 1024 SVG gets min(8, 1024 / 256) = 4 bands; one less than 512
        // rows high gets fewer than 2 and stays whole.
        int bands = std::min<int>(static_cast<int>(threadCount), j.h / kBandRows);
        bool svg = j.path.size() > 4 && j.path.substr(j.path.size() - 4) == ".svg";
        if (svg && bands >= 2 && static_cast<long>(j.w) * j.h > 512L * 512L) {
            if (!j.doc.empty() && ParseHeader(j.doc, j.header)) {
                j.bands.assign(static_cast<std::size_t>(bands), nullptr);
                for (int b = 0; b < bands; ++b) tasks.push_back({i, b});
                continue;
            }
        }
        tasks.push_back({i, -1});
    }
    // Big pictures first so that the threads finish together.
    std::stable_sort(tasks.begin(), tasks.end(), [&](const Task& a, const Task& b) {
        // A banded job counts by its share: 2048 x 2048 in 8 bands is 524288 pixels a task and
        // comes after a whole picture of 1024 x 1024.
        auto area = [&](const Task& t) {
            const Job& j = jobs[t.job];
            long a = static_cast<long>(j.w) * j.h;
            return t.band < 0 ? a : a / static_cast<long>(j.bands.size());
        };
        return area(a) > area(b);
    });
    // Each fetch of the counter hands an index to exactly one thread. Tasks write only to their
    // own job's result or their own slot in `bands`, which was sized beforehand, so no lock is
    // needed as long as `jobs` and `tasks` do not change until the threads are joined.
    std::atomic<std::size_t> next{0};
    std::function<void()> work = [&] {
        for (std::size_t i = next++; i < tasks.size(); i = next++) {
            Job& j = jobs[tasks[i].job];
            int b = tasks[i].band;
            if (b < 0) {
                j.result = Rasterise(j.path, j.w, j.h);
                // SDL keeps its error text per thread, so it must be copied here on the worker;
                // the loading thread would not see it.
                if (!j.result) j.error = SDL_GetError();
            } else {
                int n = static_cast<int>(j.bands.size());
                // Multiplying before dividing makes each band end where the next begins: 1000 rows
                // in 3 bands split at 0, 333, 666 and 1000.
                int r0 = j.h * b / n, r1 = j.h * (b + 1) / n;
                j.bands[static_cast<std::size_t>(b)] =
                    RasteriseBand(j.doc, j.header, j.w, j.h, r0, r1);
            }
        }
    };
    // SDL's own threads: SDL keeps per-thread error state that only its
    // threads free when they end.
    std::vector<SDL_Thread*> threads;
    for (unsigned t = 0; t < threadCount; ++t) {
        // The threads get a pointer to the local `work`, so they must all be waited for before
        // Load returns.
        SDL_Thread* th = SDL_CreateThread(
            [](void* f) {
                (*static_cast<std::function<void()>*>(f))();
                return 0;
            },
            "rasterise", &work);
        if (th) threads.push_back(th);
    }
    // If no thread could be started, the same loop runs here and does every task.
    if (threads.empty()) work();
    for (SDL_Thread* th : threads) SDL_WaitThread(th, nullptr);
    for (auto& j : jobs) {
        if (!j.bands.empty()) {
            bool all =
                std::all_of(j.bands.begin(), j.bands.end(), [](SDL_Surface* s) { return s; });
            if (all) {
                j.result = SDL_CreateRGBSurfaceWithFormat(0, j.w, j.h, 32, SDL_PIXELFORMAT_RGBA32);
                int n = static_cast<int>(j.bands.size());
                for (int b = 0; b < n; ++b) {
                    SDL_Surface* band = j.bands[static_cast<std::size_t>(b)];
                    // Without this the band would be alpha-blended onto the clear surface, which
                    // alters half-transparent pixels; now they are copied as they are.
                    SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{0, j.h * b / n, j.w, band->h};
                    SDL_BlitSurface(band, nullptr, j.result, &dst);
                }
            }
            for (SDL_Surface* band : j.bands) SDL_FreeSurface(band);
            if (!all) {
                j.result = Rasterise(j.path, j.w, j.h);  // whole, as a fallback
                if (!j.result) j.error = SDL_GetError();
            }
        }
        // A failed picture enters neither pixels_ nor deferred_, so Get answers with the
        // placeholder and does not try the file again.
        if (!j.result) {
            WarnOnce(j.name, "could not be read from " + j.path + " (" + j.error + ")");
            continue;
        }
        cache_.Write(j.name, j.key, j.result);
        SpritePixels p;
        p.surface = j.result;
        p.scale = j.scale;
        pixels_[j.name] = p;
    }
    loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

const SpritePixels& ArtLibrary::Get(const std::string& name) {
    auto it = pixels_.find(name);
    if (it != pixels_.end()) return it->second;
    // The name leaves deferred_ before the read, so a picture that fails here is not tried again
    // on every frame. The reference returned on success stays good while other names are added,
    // since std::map does not move its entries.
    if (deferred_.erase(name) > 0) {
        const Source& job = sources_.at(name);
        SDL_Surface* s = cache_.Read(name, job.key, job.w, job.h);
        if (!s) {
            // Changed or damaged since start-up: made again, and kept again.
            s = Rasterise(job.path, job.w, job.h);
            if (s) cache_.Write(name, job.key, s);
        }
        if (s) {
            SpritePixels p;
            p.surface = s;
            p.scale = job.scale;
            return pixels_[name] = p;
        }
        WarnOnce(name, "could not be read from " + job.path + " (" + SDL_GetError() + ")");
        return placeholder_;
    }
    // A name the manifest does know has had its warning already, when its file failed.
    if (!engine::SpriteRegistry::Find(name)) WarnOnce(name, "is not in the art manifest");
    return placeholder_;
}

void ArtLibrary::Release(const std::string& name) {
    auto it = pixels_.find(name);
    auto source = sources_.find(name);
    if (it == pixels_.end() || it->second.missing || source == sources_.end()) return;
    const Source& d = source->second;
    // Without a cache file the pixels stay, as they would have to be rasterised again. Has does
    // not check the pixels; should the later read fail, Get rasterises the source anew.
    if (!cache_.Has(name, d.key, d.w, d.h)) return;
    SDL_FreeSurface(it->second.surface);
    pixels_.erase(it);
    deferred_.insert(name);
}

// Must run before the renderer is destroyed, because SDL_DestroyRenderer frees the renderer's
// textures itself.
TextureCache::~TextureCache() {
    for (auto& [n, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (white_) SDL_DestroyTexture(white_);
}

const TextureCache::Entry& TextureCache::Get(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    const SpritePixels& p = art_.Get(name);
    Entry e;
    e.lastUsed = frame_;
    e.texture = CreateReadableTexture(renderer_, p.surface);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // Size, scale and flag are copied out before Release below, which may free the surface and
    // leave `p` dangling.
    e.w = p.surface->w;
    e.h = p.surface->h;
    e.scale = p.scale;
    e.missing = p.missing;
    // The texture holds its own copy of the pixels.
    if (e.texture) art_.Release(name);
    return entries_[name] = e;
}

void TextureCache::EndFrame(std::uint64_t idleFrames) {
    // Small pictures (chips, cells, icons) cost little and come back often.
    constexpr long kBigBytes = 512 * 1024;
    // At 4 bytes a pixel the limit is 131072 pixels: a 512 x 256 texture just counts as big, a 256
    // x 256 one is kept however long it goes unused.
    engine::FreeIdleTextures(
        entries_, frame_, idleFrames, [](const Entry& e) { SDL_DestroyTexture(e.texture); },
        [](const Entry& e) { return e.texture && 4L * e.w * e.h >= kBigBytes; });
}

// Made on first use and held outside entries_, so EndFrame never lets it go.
SDL_Texture* TextureCache::white() {
    if (!white_) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        white_ = CreateReadableTexture(renderer_, s);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    return white_;
}

}  // namespace platform

/*
 * Holds one process-wide table of sprite entries by name, filled from a JSON manifest or by direct
 * registration, together with the manifest's folder and the pixels per unit. A Sprite carries just
 * its name and looks the entry up on each call, so entries loaded or replaced later also affect
 * sprites that already exist. Manifest entries are checked one at a time, and a bad one is logged
 * and left out while the rest still load.
 */
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace engine {

namespace {
struct Registry {
    std::map<std::string, SpriteInfo> sprites;
    std::string folder;
    float ppu = 100;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

const SpriteInfo* Sprite::info() const {
    return SpriteRegistry::Find(name_);
}

Vector2 Sprite::pixelSize() const {
    const SpriteInfo* i = info();
    return i ? Vector2{i->width, i->height} : Vector2{};
}

Vector2 Sprite::worldSize() const {
    const SpriteInfo* i = info();
    if (!i) return {1, 1};
    float ppu = SpriteRegistry::pixelsPerUnit();
    // The divisor can't be zero: the manifest accepts 1 to 10000 and SetPixelsPerUnit ignores
    // values that aren't positive. At 100 pixels per unit, a 200 x 50 sprite measures 2 x 0.5
    // units.
    return {i->width / ppu, i->height / ppu};
}

namespace {

// Reads a number in [min, max] from `e[key]`; a missing key leaves `out` as it is.
bool ManifestNumber(const nlohmann::json& e, const char* key, double min, double max, float& out,
                    std::string& problem) {
    if (!e.contains(key)) return true;
    const nlohmann::json& v = e.at(key);
    // The type test comes first because get<double>() throws on a value that isn't a number.
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max) {
        problem = std::string(key) + ": " + json::RangeReason(min, max, v);
        return false;
    }
    out = v.get<float>();
    return true;
}

// Same contract as ManifestNumber for a list of exactly `count` numbers, except that a bad element
// leaves the ones before it already written to `out`. The caller must then discard the target, as
// LoadManifest does with its SpriteInfo.
bool ManifestNumbers(const nlohmann::json& e, const char* key, std::size_t count, double min,
                     double max, float* out, std::string& problem) {
    if (!e.contains(key)) return true;
    const nlohmann::json& v = e.at(key);
    if (!v.is_array() || v.size() != count) {
        problem = std::string(key) + ": must be a list of " + std::to_string(count) +
                  " numbers, is " + json::Preview(v);
        return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (!v[k].is_number() || v[k].get<double>() < min || v[k].get<double>() > max) {
            problem = std::string(key) + "[" + std::to_string(k) +
                      "]: " + json::RangeReason(min, max, v[k]);
            return false;
        }
        out[k] = v[k].get<float>();
    }
    return true;
}

}  // namespace

bool SpriteRegistry::LoadManifest(const std::string& path) {
    nlohmann::json j;
    json::Error error;
    // File, "sprites", one sprite, its pivot or slice list.
    if (!json::ReadFile(path, {4, 4 << 20, 1024, 10000}, j, error)) {
        Log::Error("The art manifest " + path + ": " + error.field + ": " + error.reason);
        return false;
    }
    // Both early returns come before the registry is touched, so a manifest that fails here leaves
    // the earlier sprites, folder and scale in place.
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        Log::Error("The art manifest " + path + ": sprites: must be an object of sprites");
        return false;
    }
    Registry& r = registry();
    float ppu = r.ppu;
    std::string problem;
    if (ManifestNumber(j, "pixels_per_unit", 1, 10000, ppu, problem))
        r.ppu = ppu;
    else
        Log::Warning("The art manifest " + path + ": " + problem + "; " + std::to_string(r.ppu) +
                     " is used");
    // "assets/art/art.json" gives "assets/art"; a bare file name gives ".".
    auto slash = path.find_last_of('/');
    r.folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    int skipped = 0;
    for (auto& [name, e] : j["sprites"].items()) {
        const std::string where = "sprites." + json::PreviewText(name);
        SpriteInfo s;
        s.name = name;
        // Has to be emptied for each entry, since `problem` decides below whether the sprite is
        // kept and may still hold the message of the previous entry or of pixels_per_unit.
        problem.clear();
        if (!e.is_object())
            problem = "must be an object, is " + json::Preview(e);
        else if (!e.contains("file") || !e["file"].is_string() || !json::FileInFolder(e["file"]))
            problem = "file: must be a file name in the manifest's folder, is " +
                      (e.contains("file") ? json::Preview(e["file"]) : std::string("missing"));
        else if (ManifestNumber(e, "width", 0, 8192, s.width, problem) &&
                 ManifestNumber(e, "height", 0, 8192, s.height, problem)) {
            // Starts from the default pivot, so an entry without "pivot" keeps 0.5, 0.5.
            float pivot[2] = {s.pivot.x, s.pivot.y};
            if (ManifestNumbers(e, "pivot", 2, -16, 16, pivot, problem) &&
                ManifestNumbers(e, "slice", 4, 0, 8192, s.slice, problem) &&
                ManifestNumber(e, "max_scale", 0.01, 64, s.maxScale, problem))
                s.pivot = {pivot[0], pivot[1]};
        }
        if (!problem.empty()) {
            // One line each for the first few; a broken manifest does not flood the log.
            if (++skipped <= 5)
                Log::Warning("The art manifest " + path + ": " + where + ": " + problem +
                             "; the sprite is left out");
            continue;
        }
        s.file = e["file"].get<std::string>();
        r.sprites[name] = s;
    }
    // Eight bad entries give five detailed lines and then "3 more". Skipped sprites don't make the
    // load fail.
    if (skipped > 5)
        Log::Warning("The art manifest " + path + ": " + std::to_string(skipped - 5) +
                     " more sprites are left out");
    return true;
}

void SpriteRegistry::Register(const SpriteInfo& info) {
    registry().sprites[info.name] = info;
}

// The pointer refers to the map's own entry: adding other sprites leaves it valid, registering the
// same name again changes what it points to, and Clear() leaves it dangling.
const SpriteInfo* SpriteRegistry::Find(const std::string& name) {
    auto& m = registry().sprites;
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

const std::map<std::string, SpriteInfo>& SpriteRegistry::all() {
    return registry().sprites;
}
const std::string& SpriteRegistry::folder() {
    return registry().folder;
}
float SpriteRegistry::pixelsPerUnit() {
    return registry().ppu;
}
void SpriteRegistry::SetPixelsPerUnit(float ppu) {
    if (ppu > 0) registry().ppu = ppu;
}
void SpriteRegistry::Clear() {
    registry().sprites.clear();
    registry().folder.clear();
    registry().ppu = 100;
}

}  // namespace engine

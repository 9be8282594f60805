#include "engine/render/Sprite.h"

#include <fstream>
#include <nlohmann/json.hpp>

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
    return {i->width / ppu, i->height / ppu};
}

bool SpriteRegistry::LoadManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot open the art manifest " + path);
        return false;
    }
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception& e) {
        Log::Error("The art manifest " + path + " is not valid JSON: " + e.what());
        return false;
    }
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        Log::Error("The art manifest " + path + " has no \"sprites\" object");
        return false;
    }
    Registry& r = registry();
    if (j.contains("pixels_per_unit") && j["pixels_per_unit"].is_number() &&
        j["pixels_per_unit"].get<float>() > 0)
        r.ppu = j["pixels_per_unit"].get<float>();
    auto slash = path.find_last_of('/');
    r.folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    for (auto& [name, e] : j["sprites"].items()) {
        if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) {
            Log::Warning("Art manifest entry \"" + name + "\" has no file; skipped");
            continue;
        }
        SpriteInfo s;
        s.name = name;
        s.file = e["file"].get<std::string>();
        s.width = e.value("width", 0.0f);
        s.height = e.value("height", 0.0f);
        if (e.contains("pivot") && e["pivot"].is_array() && e["pivot"].size() == 2)
            s.pivot = {e["pivot"][0].get<float>(), e["pivot"][1].get<float>()};
        if (e.contains("slice") && e["slice"].is_array() && e["slice"].size() == 4)
            for (int k = 0; k < 4; ++k) s.slice[k] = e["slice"][k].get<float>();
        if (e.contains("max_scale") && e["max_scale"].is_number() &&
            e["max_scale"].get<float>() > 0)
            s.maxScale = e["max_scale"].get<float>();
        r.sprites[name] = s;
    }
    return true;
}

void SpriteRegistry::Register(const SpriteInfo& info) {
    registry().sprites[info.name] = info;
}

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

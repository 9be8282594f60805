/*
 * Turns the art manifest into WebGL textures and finds them by sprite name. Load asks the browser
 * for each picture and stores its texture number; ReportMissing, run once the browser has
 * finished, marks those that failed. Get then answers from the same map, or with one shared
 * placeholder for a name that has no entry.
 */
#include "platform/web/WebArt.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "platform/web/Browser.h"

namespace platform::web {

namespace {
void WarnOnce(const std::string& name, const std::string& why) {
    static std::set<std::string> warned;
    if (warned.insert(name).second)
        engine::Log::Warning("Sprite \"" + name + "\" " + why + "; drawn as a magenta box");
}
}  // namespace

bool WebArt::Load(const std::string& manifestPath, float rasterScale) {
    if (rasterScale <= 0) rasterScale = 1;
    if (!engine::SpriteRegistry::LoadManifest(manifestPath)) return false;
    const std::string folder = engine::SpriteRegistry::folder();
    for (const auto& [name, info] : engine::SpriteRegistry::all()) {
        // A second Load keeps the textures already made and adds only new names.
        if (entries_.count(name)) continue;
        float longest = std::max(info.width, info.height);
        // Limits the longer side and keeps the proportions: 3000 x 1500 at scale 2 would be 6000
        // wide, so the scale becomes 4096 / 3000 and the texture 4096 x 2048.
        float scale = longest * rasterScale > 4096 ? 4096 / longest : rasterScale;
        int w = std::max(1, static_cast<int>(std::lround(info.width * scale)));
        int h = std::max(1, static_cast<int>(std::lround(info.height * scale)));
        Entry& e = entries_[name];
        e.file = folder + "/" + info.file;
        e.texture = match3_art_load(e.file.c_str(), w, h);
    }
    return true;
}

void WebArt::ReportMissing() {
    for (auto& [name, e] : entries_) {
        e.missing = match3_art_missing(e.texture) != 0;
        if (e.missing) WarnOnce(name, "could not be read from " + e.file);
    }
}

const WebArt::Entry& WebArt::Get(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    if (!engine::SpriteRegistry::Find(name)) WarnOnce(name, "is not in the art manifest");
    if (!placeholderMade_) {
        placeholder_.texture = match3_art_load("", 16, 16);  // no such file: the magenta box
        placeholder_.missing = true;
        placeholderMade_ = true;
    }
    return placeholder_;
}

}  // namespace platform::web

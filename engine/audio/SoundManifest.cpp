#include "engine/audio/SoundManifest.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

bool SoundManifest::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot open the sound manifest " + path);
        return false;
    }
    nlohmann::json j;
    try {
        in >> j;
    } catch (const std::exception& e) {
        Log::Error("The sound manifest " + path + " is not valid JSON: " + e.what());
        return false;
    }
    if (!j.is_object()) {
        Log::Error("The sound manifest " + path + " is not an object");
        return false;
    }
    auto slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    tracks.clear();
    sounds.clear();
    if (j.contains("tracks") && j["tracks"].is_array())
        for (auto& t : j["tracks"])
            if (t.is_object() && t.value("name", "") != "" && t.value("file", "") != "")
                tracks.push_back({t["name"].get<std::string>(), t["file"].get<std::string>()});
    if (j.contains("sounds") && j["sounds"].is_array())
        for (auto& s : j["sounds"]) {
            if (!s.is_object() || s.value("name", "") == "") continue;
            Sound snd{s["name"].get<std::string>(), {}};
            if (s.contains("files") && s["files"].is_array())
                for (auto& f : s["files"])
                    if (f.is_string()) snd.files.push_back(f.get<std::string>());
            sounds.push_back(std::move(snd));
        }
    return true;
}

}  // namespace engine

/*
 * Reads the JSON manifest into the folder, track and sound lists, forgiving bad entries but not a
 * bad file. An unreadable file or a root that is not an object fails the load before any member is
 * changed, so earlier contents survive. After that point the load succeeds whatever the entries
 * hold: each bad one is left out and counted, and the first few are logged.
 */
#include "engine/audio/SoundManifest.h"

#include <nlohmann/json.hpp>

#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace engine {

namespace {

// An entry of either list: an object whose name is a text that is not empty.
bool Named(const nlohmann::json& entry) {
    // The order matters: the key must exist before a const object is indexed, and get_ref throws
    // unless the value is a string.
    return entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
           !entry["name"].get_ref<const std::string&>().empty();
}

}  // namespace

bool SoundManifest::Load(const std::string& path) {
    nlohmann::json j;
    json::Error error;
    // File, a list, one entry, its list of files.
    if (!json::ReadFile(path, {4, 1 << 20, 1024, 10000}, j, error)) {
        Log::Error("The sound manifest " + path + ": " + error.field + ": " + error.reason);
        return false;
    }
    if (!j.is_object()) {
        Log::Error("The sound manifest " + path + ": file: must hold one JSON object");
        return false;
    }
    // "assets/sounds/sounds.json" gives "assets/sounds"; a bare file name gives ".".
    auto slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    tracks.clear();
    sounds.clear();
    int skipped = 0;
    // Counts every problem but logs only the first five, so a badly broken manifest does not flood
    // the log.
    auto skip = [&](const std::string& field, const std::string& reason) {
        if (++skipped <= 5)
            Log::Warning("The sound manifest " + path + ": " + field + ": " + reason +
                         "; left out");
    };
    // A list that is absent is no problem and simply stays empty; only one of the wrong type is
    // reported.
    for (const char* list : {"tracks", "sounds"})
        if (j.contains(list) && !j[list].is_array()) skip(list, "must be a list");
    if (j.contains("tracks") && j["tracks"].is_array())
        for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
            const nlohmann::json& t = j["tracks"][i];
            const std::string where = "tracks[" + std::to_string(i) + "]";
            // The checks form one chain, so a track with both a bad name and a bad file is
            // reported once, for its name.
            if (!Named(t))
                skip(where + ".name", "must be a text that is not empty");
            else if (!t.contains("file") || !json::FileInFolder(t["file"]))
                skip(where + ".file", "must be a file name in the manifest's folder");
            else
                tracks.push_back({t["name"].get<std::string>(), t["file"].get<std::string>()});
        }
    if (j.contains("sounds") && j["sounds"].is_array())
        for (std::size_t i = 0; i < j["sounds"].size(); ++i) {
            const nlohmann::json& s = j["sounds"][i];
            const std::string where = "sounds[" + std::to_string(i) + "]";
            if (!Named(s)) {
                skip(where + ".name", "must be a text that is not empty");
                continue;
            }
            Sound snd{s["name"].get<std::string>(), {}};
            // Bad files do not drop the sound itself: it is still added below with the files that
            // passed, possibly none.
            if (s.contains("files") && !s["files"].is_array())
                skip(where + ".files", "must be a list of file names");
            else if (s.contains("files"))
                for (std::size_t k = 0; k < s["files"].size(); ++k) {
                    if (json::FileInFolder(s["files"][k]))
                        snd.files.push_back(s["files"][k].get<std::string>());
                    else
                        skip(where + ".files[" + std::to_string(k) + "]",
                             "must be a file name in the manifest's folder");
                }
            sounds.push_back(std::move(snd));
        }
    // With 8 problems, five were logged above and this line reports the other 3.
    if (skipped > 5)
        Log::Warning("The sound manifest " + path + ": " + std::to_string(skipped - 5) +
                     " more entries are left out");
    return true;
}

}  // namespace engine

#pragma once
// The list of music tracks and named effects in assets/sounds/sounds.json:
//   {"tracks":[{"name":"Map","file":"music_map.wav"}],
//    "sounds":[{"name":"ChipHit","files":["chip_hit_1.wav","chip_hit_2.wav"]}]}
// Clip names are the file names, relative to the manifest's folder.

#include <string>
#include <vector>

namespace engine {

struct SoundManifest {
    struct Track {
        std::string name;
        std::string file;
    };
    struct Sound {
        std::string name;
        std::vector<std::string> files;
    };
    std::string folder;
    std::vector<Track> tracks;
    std::vector<Sound> sounds;

    // Reads the manifest; false (with a logged error) when it cannot be read.
    bool Load(const std::string& path);
};

}  // namespace engine

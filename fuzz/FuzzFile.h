#pragma once
// The fuzz input as a file: the readers under test take paths, as the game
// gives them. One file per process, in memory-backed /dev/shm when there is one.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::string& ScratchPath(const char* name) {
    static const std::string path = [name] {
        std::filesystem::path dir = std::filesystem::exists("/dev/shm")
                                        ? std::filesystem::path("/dev/shm")
                                        : std::filesystem::temp_directory_path();
        return (dir /
                ("match3-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()) + ".json"))
            .string();
    }();
    return path;
}

inline const std::string& WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchPath(name);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

}  // namespace fuzz

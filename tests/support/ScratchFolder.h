#pragma once
// A folder of the running test's own under the temporary folder,
// match3-PREFIX-PID-TEST, emptied as it is made: tests of one program run side
// by side with other programs', and a test left half done leaves no state for
// the next run. The caller removes it when done.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace support {

inline std::filesystem::path ScratchFolder(const std::string& prefix) {
    std::string name = prefix + "-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';  // a parameterised test's name
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("match3-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace support

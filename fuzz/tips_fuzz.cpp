// The first-time tips (assets/tips.json).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "engine/Log.h"
#include "tips/TipFile.h"

// Gives each input to the tip loader through a path, starting from an empty list each time so that
// one input cannot colour the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    TipList tips;
    std::vector<LoadProblem> problems;
    LoadTips(fuzz::WriteInput("tips", data, size), tips, problems);
    return 0;
}

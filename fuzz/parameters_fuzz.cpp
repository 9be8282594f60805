// The tunables (assets/parameters.json).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "content/ParameterFile.h"
#include "engine/Log.h"

// Loads each input into fresh parameters and a fresh problem list, so no result carries over from
// one call to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once, so logging is silenced at the first call only.
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    ProjectParameters parameters;
    std::vector<LoadProblem> problems;
    LoadProjectParameters(fuzz::WriteInput("parameters", data, size), parameters, problems);
    return 0;
}

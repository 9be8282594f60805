// A simulation's JSON file (a share of a run, or a run to compare with)
// through the reader that --merge and --against use.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "sim/RunFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string error;
    auto run = sim::ParseRunFile(std::string(reinterpret_cast<const char*>(data), size), error);
    if (run) (void)sim::ToJson(*run);
    return 0;
}

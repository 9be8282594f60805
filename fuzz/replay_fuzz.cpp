// A recorded game (tests/replays/*.json) through the replay reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "sim/Replay.h"

// Parses the bytes straight from memory and, only when that yields a replay, turns it back into
// text, so the writer is run on what the reader accepts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string error;
    // The size is passed because the data has no closing zero.
    auto replay = sim::ParseReplay(std::string(reinterpret_cast<const char*>(data), size),
                                   "replay.json", error);
    if (replay) (void)sim::ReplayToText(*replay);
    return 0;
}

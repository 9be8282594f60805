// The sound manifest (assets/sounds/sounds.json).
#include <cstddef>
#include <cstdint>

#include "FuzzFile.h"
#include "engine/Log.h"
#include "engine/audio/SoundManifest.h"

// Loads each input into a new manifest by way of a path; whatever Load reports is ignored, as any
// outcome short of a crash will do.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    engine::SoundManifest manifest;
    manifest.Load(fuzz::WriteInput("sounds", data, size));
    return 0;
}

// A level file through the reader, its playability refusals and the checker's
// warnings, as --check-levels and the game read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "board/LevelWarnings.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    LevelFileRules rules;
    rules.chipKinds = {"SimpleChip", "SimpleBomb", "CrossBomb", "Sugar", "Stone"};
    std::vector<LoadProblem> problems;
    auto profile = ParseLevel(std::string(reinterpret_cast<const char*>(data), size), "level.json",
                              rules, problems);
    if (profile) LevelWarnings(*profile, "level.json");
    for (const LoadProblem& p : problems) (void)p.ToString();
    return 0;
}

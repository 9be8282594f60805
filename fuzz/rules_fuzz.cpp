// The rule tables (assets/rules.json).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "engine/Log.h"
#include "session/RuleFile.h"

// Feeds each input to the rule loader through a path, with new tables and a new problem list per
// call so that inputs stay independent.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    RuleTables tables;
    std::vector<LoadProblem> problems;
    LoadRuleTables(fuzz::WriteInput("rules", data, size), tables, problems);
    return 0;
}

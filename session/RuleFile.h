#pragma once
// Reads the rule tables (assets/rules.json) with checking. Entries with a problem
// are left out; the result is usable only when no problem was reported.

#include <string>
#include <vector>

#include "content/LoadProblem.h"
#include "session/RuleTables.h"

// The mix operations the bomb kinds offer.
const std::vector<std::string>& KnownMixOperations();
// The kinds the game's code relies on being listed.
const std::vector<std::string>& RequiredChipKinds();
// Those of them that `tables` does not list (all of them when the file had
// no usable chipInfos), in the order of RequiredChipKinds.
std::vector<std::string> MissingChipKinds(const RuleTables& tables);

// Returns true when the file was read without any problem.
bool LoadRuleTables(const std::string& path, RuleTables& out, std::vector<LoadProblem>& problems);

#pragma once
// Validates every level file of a folder against the rule tables: one line per
// problem, "path: field: reason", then one summary line ("5 files, 4 levels
// valid"). Returns 0 when all are valid, 1 otherwise.

#include <ostream>
#include <string>

// The rules.json beside a level folder (DIR/../rules.json) if there is one, else
// `fallback`.
std::string RulesFileFor(const std::string& dir, const std::string& fallback);
// Uses RulesFileFor(dir, "assets/rules.json").
int CheckLevels(const std::string& dir, std::ostream& out);
int CheckLevels(const std::string& dir, const std::string& rulesPath, std::ostream& out);

#pragma once
// Validates every level file of a folder against the rule tables: one line per
// problem, "path: field: reason", then one summary line ("5 files, 4 levels
// valid"). Returns 0 when all are valid, 1 otherwise.

#include <ostream>
#include <string>

// Uses the rules.json beside the folder (DIR/../rules.json), else assets/rules.json
// under the working directory.
int CheckLevels(const std::string& dir, std::ostream& out);
int CheckLevels(const std::string& dir, const std::string& rulesPath, std::ostream& out);

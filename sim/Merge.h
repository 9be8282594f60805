#pragma once
// `match3 --merge A.json B.json ...`: the shares of one run (each made by
// `--simulate ... --shard K/N --json`) put together into the figures, JSON
// and report the whole run would have given. Files of different runs, or
// shares missing, repeated or not holding their games, are refused with the
// reason, and nothing is written.

#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

struct MergeRequest {
    std::vector<std::string> files;
    std::string jsonPath, reportPath;
    // A run to compare with in the report (--against).
    std::string againstPath;
    // Where the report finds the levels' target curve.
    std::string assetsDir;
};

// The exit code: 0, 1 when a file could not be written or a game did not end
// (as --simulate), 2 when the files were refused (with a one-line reason on
// `err`).
int MergeRuns(const MergeRequest& request, std::ostream& out, std::ostream& err);

}  // namespace sim

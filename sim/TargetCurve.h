#pragma once
// The win rate each level aims at, as scripts/level-tune tunes the levels
// towards it (it writes assets/targets.json from its own curve), for the
// report to draw beside the measured one.

#include <optional>
#include <string>
#include <vector>

namespace sim {

struct TargetCurve {
    int levelsPerEpisode = 15;
    // Level n's target is targets[n - 1].
    std::vector<double> targets;
    // The target of `level`, or none past the list.
    std::optional<double> For(int level) const;
};

// The curve of `assetsDir`/targets.json, or none (with `error`) when it is
// missing or not such a file: a report is then drawn without it.
std::optional<TargetCurve> ReadTargetCurve(const std::string& assetsDir, std::string& error);

}  // namespace sim

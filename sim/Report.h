#pragma once
// What a simulation shows: the table on standard output, the same figures as
// JSON for tools, and a self-contained HTML page with the difficulty curve,
// the stars per level and each level's score distribution as inline SVG.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "sim/Simulator.h"
#include "sim/Statistics.h"
#include "sim/TargetCurve.h"

namespace sim {

struct Summary {
    SimulationRequest request;
    int jobs = 1;
    double wallSeconds = 0;
    // How many shares' runs were merged into this one (1 for a run of its own).
    int shares = 1;
    std::string rulesHash;
    // The win rates the levels aim at, drawn in the report when known.
    std::optional<TargetCurve> curve;
    std::vector<LevelFigures> levels;
    std::vector<GameRecord> games;
};

// One row per level. Every column but the last (speed) is the same for the
// same command, whatever the number of workers.
void WriteTable(std::ostream& out, const Summary& summary);
// With `against`, each level's figures beside those of another run (another
// seed, another policy, the level before an edit).
std::string ToHtml(const Summary& summary, const Summary* against = nullptr);

// Names each level with games that did not end (stuck, crashed, or stopped by
// a broken board rule) on `err`; whether there was any.
bool ReportUnfinished(const Summary& summary, std::ostream& err);

// Whether a file can be written at `path` (an empty path asks for no file).
bool CanWrite(const std::string& path);

// Writes the whole text or reports why not on `err`.
bool WriteFile(const std::string& path, const std::string& text, std::ostream& err);

}  // namespace sim

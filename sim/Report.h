#pragma once
// What a simulation shows: the table on standard output, the same figures as
// JSON for tools, and a self-contained HTML page with the difficulty curve,
// the stars per level and each level's score distribution as inline SVG.

#include <iosfwd>
#include <string>
#include <vector>

#include "sim/Simulator.h"
#include "sim/Statistics.h"

namespace sim {

struct Summary {
    SimulationRequest request;
    int jobs = 1;
    double wallSeconds = 0;
    std::vector<LevelFigures> levels;
    std::vector<GameRecord> games;
};

// One row per level. Every column but the last (speed) is the same for the
// same command, whatever the number of workers.
void WriteTable(std::ostream& out, const Summary& summary);
std::string ToJson(const Summary& summary);
std::string ToHtml(const Summary& summary);

// Writes the whole text or reports why not on `err`.
bool WriteFile(const std::string& path, const std::string& text, std::ostream& err);

}  // namespace sim

#pragma once
// A simulation's JSON file: what the run was (policy, seed, games per level,
// the share it is, the hashes of the level files and rule tables it played),
// the figures of each level, and every game, so that shares of a run merge
// into the figures of the whole run and a later report can compare runs.

#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "sim/Report.h"

namespace sim {

std::string ToJson(const Summary& summary);

// One level's figures and one game, as the run's file holds them (the level
// editor's measurement shows the same).
nlohmann::json LevelJson(const LevelFigures& figures);
nlohmann::json GameJson(const GameRecord& game);
// A game as GameJson wrote it, or none with `error` naming the field under `path`.
std::optional<GameRecord> ReadGame(const nlohmann::json& value, const std::string& path,
                                   std::string& error);

// The run a file written by ToJson holds (its figures summed up again from
// its games), or none with `error` naming the field and the reason.
std::optional<Summary> ParseRunFile(const std::string& text, std::string& error);
// The same for a file; `error` then starts with its path.
std::optional<Summary> ReadRunFile(const std::string& path, std::string& error);

// What every command that writes a run checks first: the JSON file and the
// report can be written, and the run to compare with (read into `against`)
// is one. The reason it cannot go on, or empty.
std::string CheckRunOutputs(const std::string& jsonPath, const std::string& reportPath,
                            const std::string& againstPath, std::optional<Summary>& against);

// The table on `out`, then the JSON file and the report where asked, then the
// levels with games that did not end on `err`. The exit code: 1 when a file
// could not be written or a game did not end, else 0.
int WriteRun(const Summary& summary, const std::string& jsonPath, const std::string& reportPath,
             const std::optional<Summary>& against, std::ostream& out, std::ostream& err);

}  // namespace sim

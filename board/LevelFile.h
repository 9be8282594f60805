#pragma once
// Level files: one JSON file per level in assets/levels/, in map order by file
// name. The board is drawn as rows of text, one character a cell, top row first;
// a legend gives each character its cell record (format: assets/levels/README.md).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/LevelProfile.h"
#include "content/LoadProblem.h"
#include "engine/Scene.h"

// What the content offers for cells to name.
struct LevelFileRules {
    // The names of the rules' chip table.
    std::set<std::string> chipKinds;
    // Obstacle kinds and their number of levels.
    std::map<std::string, int> blockTypes{{"Block", 3}};
};

// A legend entry: the record a board character stands for (its position aside).
struct LegendCell {
    bool hole = false;
    SlotSettings record;
};

// The characters every level file may use without defining them.
const std::map<char, LegendCell>& BuiltInLegend();

// Reads one level from JSON text; none (and one problem per fault) when anything is wrong.
std::shared_ptr<LevelProfile> ParseLevel(const std::string& text, const std::string& path,
                                         const LevelFileRules& rules,
                                         std::vector<LoadProblem>& problems);
std::shared_ptr<LevelProfile> ReadLevelFile(const std::string& path, const LevelFileRules& rules,
                                            std::vector<LoadProblem>& problems);

// The level files of a folder (*.json), sorted by name: the map order.
std::vector<std::string> ListLevelFiles(const std::string& dir);

struct LevelSet {
    std::vector<std::string> files;
    // One per file, none where the file has problems.
    std::vector<std::shared_ptr<LevelProfile>> profiles;
    std::vector<LoadProblem> problems;
};
LevelSet ReadLevelDirectory(const std::string& dir, const LevelFileRules& rules);

// Makes one object per file under a new object "Levels": a Level for each good
// file, an empty placeholder for a bad one, so every level registers in Level::all
// under its file's position and a bad file takes no other level's number.
void RegisterLevels(engine::Scene& scene, const LevelSet& set);

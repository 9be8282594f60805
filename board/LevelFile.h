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
    std::map<std::string, int> blockTypes{{"Block", 3}, {SlotSettings::kMoss, 1}};
    // False when the chip table itself is unusable: the names are then not checked.
    bool checkChipKinds = true;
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

// The entries of a folder named *.json, sorted by name, whatever kind of
// entry each is (a folder or a pipe so named is reported when read).
std::vector<std::string> ListLevelFiles(const std::string& dir);

// The highest level number a file may carry ("Unlock all levels" opens them all).
constexpr int kMostLevels = 9999;

struct LevelSet {
    std::vector<std::string> files;
    // One per file, none where the file has problems. Each good profile's
    // `level` is its levelID (its place in the folder, counted from 1, when
    // it has none); a number already taken leaves the later file out.
    std::vector<std::shared_ptr<LevelProfile>> profiles;
    std::vector<LoadProblem> problems;

    // The numbers of the good levels, ascending; a bad or missing file is a gap.
    std::vector<int> Numbers() const;
    // The index into files and profiles of level `level`, or -1.
    int IndexOf(int level) const;
};
LevelSet ReadLevelDirectory(const std::string& dir, const LevelFileRules& rules);

// "there is no level 50 (the levels are 1 to 49, 51 to 105)".
std::string NoSuchLevel(int level, const std::vector<int>& numbers);

// Makes one object per file under a new object "Levels", a Level for each good
// file, so that every level registers in Level::all under its own number.
void RegisterLevels(engine::Scene& scene, const LevelSet& set);

/*
 * Checks a folder of level files against a rule file, printing the findings and then a count to
 * the caller's stream. The rule tables load first because their chip names go into the reading of
 * the levels. Problems from both end up in one list, which alone decides the result, 0 or 1.
 */
#include "board/LevelCheck.h"

#include <filesystem>

#include "board/LevelFile.h"
#include "board/LevelWarnings.h"
#include "session/RuleFile.h"

namespace {

// Findings that leave a level playable: printed, never counted as failures.
void PrintWarnings(const LevelSet& set, std::ostream& out) {
    for (std::size_t i = 0; i < set.profiles.size() && i < set.files.size(); ++i)
        if (set.profiles[i])
            for (const LoadProblem& w : LevelWarnings(*set.profiles[i], set.files[i]))
                out << w.path << ": " << w.field << ": warning: " << w.reason << "\n";
}

}  // namespace

std::string RulesFileFor(const std::string& dir, const std::string& fallback) {
    std::filesystem::path folder = std::filesystem::path(dir).lexically_normal();
    // A trailing slash leaves an empty filename; unless it is dropped, the next parent_path()
    // gives the level folder itself, not the one above it.
    if (folder.filename().empty()) folder = folder.parent_path();  // "levels/"
    std::filesystem::path beside = folder.parent_path() / "rules.json";
    std::error_code ec;
    // With the error code passed, a path that cannot be examined yields the fallback instead of
    // throwing.
    return std::filesystem::is_regular_file(beside, ec) ? beside.string() : fallback;
}

int CheckLevels(const std::string& dir, std::ostream& out) {
    return CheckLevels(dir, RulesFileFor(dir, "assets/rules.json"), out);
}

int CheckLevels(const std::string& dir, const std::string& rulesPath, std::ostream& out) {
    std::vector<LoadProblem> problems;
    RuleTables tables;
    LoadRuleTables(rulesPath, tables, problems);
    LevelFileRules rules;
    for (const ChipInfo& info : tables.chipInfos) rules.chipKinds.insert(info.name);
    // The rule file's own lines say what is wrong with it; a level's every chip
    // would only repeat them.
    rules.checkChipKinds = MissingChipKinds(tables).empty();
    LevelSet set = ReadLevelDirectory(dir, rules);
    problems.insert(problems.end(), set.problems.begin(), set.problems.end());
    for (const std::string& line : Summarize(problems)) out << line << "\n";
    PrintWarnings(set, out);
    std::size_t valid = 0;
    // A null profile adds 0, so three files with one null print "3 files, 2 levels valid".
    for (const auto& profile : set.profiles) valid += profile != nullptr;
    out << set.files.size() << (set.files.size() == 1 ? " file, " : " files, ") << valid
        << (valid == 1 ? " level valid" : " levels valid") << "\n";
    return problems.empty() ? 0 : 1;
}

// The level editor's checker: the game's own level reader and warnings in a
// small module of their own, so the page checks a drawn level exactly as the
// game and `--check-levels` will read the saved file; and the simulator's
// figures of a level, so the page sums up its measured games as
// `--simulate --json` does.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "board/LevelWarnings.h"
#include "session/RuleFile.h"
#include "sim/RunFile.h"
#include "sim/Statistics.h"

namespace {

const LevelFileRules& Rules() {
    static const LevelFileRules rules = [] {
        LevelFileRules r;
        RuleTables tables;
        std::vector<LoadProblem> ignored;
        LoadRuleTables("/assets/rules.json", tables, ignored);
        for (const ChipInfo& info : tables.chipInfos) r.chipKinds.insert(info.name);
        r.checkChipKinds = MissingChipKinds(tables).empty();
        return r;
    }();
    return rules;
}

nlohmann::json ToJson(const std::vector<LoadProblem>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const LoadProblem& p : list) out.push_back({{"field", p.field}, {"reason", p.reason}});
    return out;
}

}  // namespace

// {"errors": [{field, reason}], "warnings": [...]}: errors keep the game from
// reading the level; warnings are read only from a level without errors.
extern "C" EMSCRIPTEN_KEEPALIVE const char* match3_check_level(const char* text) {
    static std::string answer;
    std::vector<LoadProblem> errors;
    auto level = ParseLevel(text ? text : "", "level", Rules(), errors);
    std::vector<LoadProblem> warnings;
    if (level) warnings = LevelWarnings(*level, "level");
    answer = nlohmann::json{{"errors", ToJson(errors)}, {"warnings", ToJson(warnings)}}.dump();
    return answer.c_str();
}

// The figures of the games measured so far (a list of games as the run's file
// holds them) of the level `text`, number `number` on the map: {"figures": ...}
// as `--simulate --json` writes a level's, or {"error": reason}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* match3_level_figures(const char* text, int number,
                                                                 const char* games) {
    static std::string answer;
    std::vector<LoadProblem> errors;
    auto level = ParseLevel(text ? text : "", "level", Rules(), errors);
    nlohmann::json list = nlohmann::json::parse(games ? games : "", nullptr, false);
    std::string error;
    if (!level)
        error =
            errors.empty() ? "the level cannot be read" : errors[0].field + " " + errors[0].reason;
    else if (!list.is_array())
        error = "the games must be a list";
    if (level) level->level = number;
    std::vector<sim::GameRecord> records;
    for (std::size_t i = 0; error.empty() && i < list.size(); ++i)
        if (auto g = sim::ReadGame(list[i], "games[" + std::to_string(i) + "]", error))
            records.push_back(*g);
    if (!error.empty())
        answer = nlohmann::json{{"error", error}}.dump();
    else
        answer = nlohmann::json{{"figures",
                                 sim::LevelJson(sim::Summarise(sim::TargetsOf(*level), records))}}
                     .dump();
    return answer.c_str();
}

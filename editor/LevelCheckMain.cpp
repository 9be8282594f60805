// The level editor's checker: the game's own level reader and warnings in a
// small module of their own, so the page checks a drawn level exactly as the
// game and `--check-levels` will read the saved file.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/LevelFile.h"
#include "board/LevelWarnings.h"
#include "session/RuleFile.h"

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

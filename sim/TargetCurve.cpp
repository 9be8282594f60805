/*
 * Reads a list of target shares from a JSON file and looks one up by level number. ReadTargetCurve
 * checks the whole file before it hands out a curve, so For has just the level to check.
 */
#include "sim/TargetCurve.h"

#include "engine/JsonReader.h"

namespace sim {

std::optional<double> TargetCurve::For(int level) const {
    // Levels count from 1: with 3 targets, levels 1 to 3 read indices 0 to 2, and 0 or 4 gives
    // none.
    if (level < 1 || level > static_cast<int>(targets.size())) return std::nullopt;
    return targets[static_cast<std::size_t>(level - 1)];
}

std::optional<TargetCurve> ReadTargetCurve(const std::string& assetsDir, std::string& error) {
    const std::string path = assetsDir + "/targets.json";
    nlohmann::json j;
    engine::json::Error e;
    engine::json::Limits limits;
    limits.maxDepth = 2;
    if (!engine::json::ReadFile(path, limits, j, e)) {
        error = path + ": " + e.field + ": " + e.reason;
        return std::nullopt;
    }
    TargetCurve curve;
    long long episode = 0;
    if (!j.is_object() || !j.contains("levelsPerEpisode") ||
        !engine::json::WholeNumber(j["levelsPerEpisode"], episode) || episode < 1 ||
        episode > 1000) {
        error = path + ": levelsPerEpisode must be 1 to 1000";
        return std::nullopt;
    }
    curve.levelsPerEpisode = static_cast<int>(episode);
    if (!j.contains("targets") || !j["targets"].is_array()) {
        error = path + ": targets must be a list of shares";
        return std::nullopt;
    }
    for (const nlohmann::json& t : j["targets"]) {
        // The type is tested first because get<double> throws on a string. An empty list passes,
        // and For then gives none.
        if (!t.is_number() || t.get<double>() < 0 || t.get<double>() > 1) {
            error = path + ": targets must be shares from 0 to 1, one a level";
            return std::nullopt;
        }
        curve.targets.push_back(t.get<double>());
    }
    return curve;
}

}  // namespace sim

/*
 * Carries the stored values to and from JSON text and judges what loading a file would cost the
 * player. Read only fills a Reading, WhatItLowers compares it with the store, and nothing changes
 * until Replace. The comparison sends both sides through ProgressOf, so the same defaults and
 * parsing apply to each.
 */
#include "map/ProgressFile.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "map/UserProfileUtils.h"

namespace progressfile {

namespace {

constexpr const char* kGame = "match3";
// The form of the file; a later form may add fields, never change these.
constexpr int kForm = 1;

const char* const kNotOurs = "This file is not a saved game of match3, so nothing was loaded.";

// The profile a set of values describes, read as the game reads its store.
struct Progress {
    int level = 1;
    UserProfile scores;
};

void Put(engine::Prefs& store, const std::map<std::string, engine::Prefs::Value>& values) {
    for (const auto& [key, v] : values) {
        if (auto* i = std::get_if<std::int64_t>(&v))
            store.SetInt(key, static_cast<int>(*i));
        else if (auto* f = std::get_if<double>(&v))
            store.SetFloat(key, static_cast<float>(*f));
        else
            store.SetString(key, std::get<std::string>(v));
    }
}

// Fills a separate Prefs object, so that the typed getters do the reading and the player's store
// stays untouched. A missing, zero or negative level counts as level 1.
Progress ProgressOf(const std::map<std::string, engine::Prefs::Value>& values) {
    engine::Prefs copy;
    Put(copy, values);
    Progress p;
    p.level = std::max(1, copy.GetInt(UserProfileUtils::currentLevelKey, 1));
    UserProfileUtils::ScoreFromString(copy.GetString(UserProfileUtils::scoreKey), p.scores);
    // As the game reads it: a file from before the boosters holds the starter stock.
    if (copy.HasKey(UserProfileUtils::boostersKey))
        UserProfileUtils::BoostersFromString(copy.GetString(UserProfileUtils::boostersKey),
                                             p.scores);
    return p;
}

}  // namespace

std::string Write(const engine::Prefs& store) {
    nlohmann::json values = nlohmann::json::object();
    // The visit keeps each value's own type, so a double of 2 is written as 2.0 and comes back as
    // a double, not an integer.
    for (const auto& [key, v] : store.values())
        std::visit([&, &key = key](const auto& x) { values[key] = x; }, v);
    nlohmann::json doc = {{"game", kGame}, {"progress", kForm}, {"values", values}};
    return doc.dump(1) + "\n";
}

Reading Read(const std::string& text) {
    Reading r;
    // With exceptions off, text that is not JSON gives a discarded value, which the is_object test
    // turns down. That test has to come first, since the lookups after it need an object.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || doc.value("game", "") != kGame || !doc.contains("progress") ||
        !doc["progress"].is_number_integer() || !doc.contains("values") ||
        !doc["values"].is_object()) {
        r.refusal = kNotOurs;
        return r;
    }
    if (doc["progress"].get<int>() > kForm) {
        r.refusal = "This file was saved by a newer version of match3, so nothing was loaded.";
        return r;
    }
    for (const auto& [key, v] : doc["values"].items()) {
        // Integers are tested first because is_number holds for them too.
        if (v.is_number_integer())
            r.values[key] = v.get<std::int64_t>();
        else if (v.is_number())
            r.values[key] = v.get<double>();
        else if (v.is_string())
            r.values[key] = v.get<std::string>();
        else {
            // Drops the values taken so far, so a refused reading carries none.
            r.values.clear();
            r.refusal = kNotOurs;
            return r;
        }
    }
    return r;
}

std::string WhatItLowers(const Reading& file, const engine::Prefs& store) {
    const Progress here = ProgressOf(store.values());
    const Progress there = ProgressOf(file.values);
    std::string said;
    if (there.level < here.level)
        said = "Level " + std::to_string(here.level) + " is reached here, level " +
               std::to_string(there.level) + " in the file.";
    int lower = 0;
    // Only levels scored here are compared: one the file lacks counts as lower, one only the file
    // has does not.
    for (const auto& [level, best] : here.scores.score) {
        const int* theirs = there.scores.FindScore(level);
        if (!theirs || *theirs < best) ++lower;
    }
    if (lower > 0) {
        if (!said.empty()) said += " ";
        said += lower == 1
                    ? "One level has a better score here than in the file."
                    : std::to_string(lower) + " levels have better scores here than in the file.";
    }
    for (Booster b : kBoosters)
        if (there.scores.BoosterCount(b) < here.scores.BoosterCount(b)) {
            if (!said.empty()) said += " ";
            said += "You hold more boosters here than in the file.";
            break;
        }
    return said;
}

// Call it only with a reading whose refusal is empty: a refused one has no values and would leave
// the store empty. Deleting first also removes keys the file does not have.
void Replace(engine::Prefs& store, const Reading& file) {
    store.DeleteAll();
    Put(store, file.values);
    store.Save();
}

}  // namespace progressfile

/*
 * Turns a JSON rule file into RuleTables and gathers every fault on the way instead of stopping at
 * the first. LoadRuleTables parses the document, then walks chipInfos, combinations and mixes in
 * that order, because the names accepted from chipInfos are what the two later lists are checked
 * against. An entry with a fault is reported and dropped while its neighbours are still read. The
 * problem list is shared with the caller and only appended to, so success means that it did not
 * grow.
 */
#include "session/RuleFile.h"

#include <algorithm>

#include "content/JsonFields.h"

const std::vector<std::string>& KnownMixOperations() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<std::string> ops{"SimpleMix", "CrossSimpleMix", "CrossMix", "LineMix",
                                              "ColorMix"};
    return ops;
}

const std::vector<std::string>& RequiredChipKinds() {
    // The bonus in SessionFlow.cpp places "SimpleBomb" and "CrossBomb" by these exact names, so a
    // rename has to reach both places.
    static const std::vector<std::string> kinds{"SimpleChip", "SimpleBomb", "CrossBomb"};
    return kinds;
}

std::vector<std::string> MissingChipKinds(const RuleTables& tables) {
    std::vector<std::string> missing;
    for (const std::string& kind : RequiredChipKinds())
        if (std::none_of(tables.chipInfos.begin(), tables.chipInfos.end(),
                         [&](const ChipInfo& c) { return c.name == kind; }))
            missing.push_back(kind);
    return missing;
}

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Returns a pointer into `doc`, which must outlive it, or null after reporting one problem; the
// caller then skips that whole section. An empty list passes.
const nlohmann::json* Array(const nlohmann::json& doc, const char* key, const std::string& path,
                            std::vector<LoadProblem>& problems) {
    if (!doc.contains(key)) {
        problems.push_back({path, key, "is missing"});
        return nullptr;
    }
    if (!doc.at(key).is_array()) {
        problems.push_back({path, key, "must be a list"});
        return nullptr;
    }
    return &doc.at(key);
}

}  // namespace

bool LoadRuleTables(const std::string& path, RuleTables& out, std::vector<LoadProblem>& problems) {
    // The list may already hold problems from other files, so only its growth counts here.
    const std::size_t before = problems.size();
    nlohmann::json doc;
    // The deepest value is a mix's pair: file, list, entry, pair.
    if (!JsonFields::ParseFile(path, doc, problems, {4, 1 << 20, 256, 1000})) return false;
    JsonFields top(doc, path, "", problems);
    top.RejectUnknown({"chipInfos", "combinations", "mixes"});

    // Filled locally and moved to `out` at the end. A failed parse has returned by now and leaves
    // `out` untouched.
    RuleTables tables;
    // Names of the accepted chip kinds only. A kind dropped for a bad colour is therefore also
    // reported as unknown by each rule or mix that names it.
    std::vector<std::string> kinds;
    if (const nlohmann::json* list = Array(doc, "chipInfos", path, problems)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Indices count from 0: a repeated name in the third entry is reported at
            // "chipInfos[2].name".
            std::string where = "chipInfos[" + std::to_string(i) + "]";
            const nlohmann::json& e = (*list)[i];
            if (!e.is_object()) {
                problems.push_back({path, where, "must be an object"});
                continue;
            }
            JsonFields f(e, path, where, problems);
            f.RejectUnknown({"name", "contentName", "color"});
            ChipInfo info;
            bool ok = f.String("name", info.name, true, false);
            // The call stands before `&& ok` so that it runs even after an earlier failure; the
            // other way round, short-circuiting would hide the later faults of an entry.
            ok = f.String("contentName", info.contentName, true, false) && ok;
            if (f.Has("color")) ok = f.Bool("color", info.color, false) && ok;
            // The first entry of a name stays and later ones are refused.
            if (ok && Contains(kinds, info.name)) {
                f.Problem(where + ".name", "the kind " +
                                               engine::json::Preview(nlohmann::json(info.name)) +
                                               " is listed twice");
                ok = false;
            }
            if (!ok) continue;
            kinds.push_back(info.name);
            tables.chipInfos.push_back(info);
        }
        // Inside the branch on purpose: a missing list yields one problem, not one more for each
        // required kind. An empty list does report all three.
        for (const std::string& k : MissingChipKinds(tables))
            problems.push_back(
                {path, "chipInfos", "lacks the kind " + engine::json::Preview(nlohmann::json(k))});
    }

    if (const nlohmann::json* list = Array(doc, "combinations", path, problems)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            std::string where = "combinations[" + std::to_string(i) + "]";
            const nlohmann::json& e = (*list)[i];
            if (!e.is_object()) {
                problems.push_back({path, where, "must be an object"});
                continue;
            }
            JsonFields f(e, path, where, problems);
            f.RejectUnknown(
                {"priority", "chip", "horizontal", "vertical", "square", "minCount", "minLine"});
            Combinations c;
            bool ok = f.String("chip", c.chip, true, false);
            if (ok && !Contains(kinds, c.chip)) {
                f.Problem(where + ".chip", "names no kind of chipInfos: " +
                                               engine::json::Preview(nlohmann::json(c.chip)));
                ok = false;
            }
            // Optional fields are read only when present, so an absent one keeps the default of
            // Combinations, such as 4 for minCount.
            if (f.Has("priority")) ok = f.Int("priority", c.priority, false) && ok;
            if (f.Has("horizontal")) ok = f.Bool("horizontal", c.horizontal, false) && ok;
            if (f.Has("vertical")) ok = f.Bool("vertical", c.vertical, false) && ok;
            if (f.Has("square")) ok = f.Bool("square", c.square, false) && ok;
            if (f.Has("minCount")) ok = f.Int("minCount", c.minCount, false, 1) && ok;
            if (f.Has("minLine")) ok = f.Int("minLine", c.minLine, false, 0) && ok;
            if (ok) tables.combinations.push_back(c);
        }
    }

    if (const nlohmann::json* list = Array(doc, "mixes", path, problems)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            std::string where = "mixes[" + std::to_string(i) + "]";
            const nlohmann::json& e = (*list)[i];
            if (!e.is_object()) {
                problems.push_back({path, where, "must be an object"});
                continue;
            }
            JsonFields f(e, path, where, problems);
            f.RejectUnknown({"pair", "function"});
            Mix m;
            bool ok = true;
            if (!f.Has("pair")) {
                f.Problem(where + ".pair", "is missing");
                ok = false;
            } else {
                const nlohmann::json& p = f["pair"];
                // The order matters: indexing a const JSON array past its end is undefined, so
                // type and size are tested before p[0] and p[1].
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
                    f.Problem(where + ".pair", "must be a list of two kind names");
                    ok = false;
                } else {
                    m.pair = Pair(p[0].get<std::string>(), p[1].get<std::string>());
                    // Each unknown name gets its own problem, so one pair can add two.
                    for (const std::string& k : {m.pair.a, m.pair.b})
                        if (!Contains(kinds, k)) {
                            f.Problem(where + ".pair",
                                      "names no kind of chipInfos: " +
                                          engine::json::Preview(nlohmann::json(k)));
                            ok = false;
                        }
                }
            }
            if (f.String("function", m.function, true, false) &&
                !Contains(KnownMixOperations(), m.function)) {
                f.Problem(
                    where + ".function",
                    "is no mix operation: " + engine::json::Preview(nlohmann::json(m.function)));
                // The branch below also sees known operations, but those are never empty; an empty
                // function there means that String refused the field.
                ok = false;
            } else if (m.function.empty()) {
                ok = false;
            }
            if (!ok) continue;
            // Compares with accepted mixes only, so a faulty entry does not block a later correct
            // one for the same pair.
            for (std::size_t j = 0; j < tables.mixes.size(); ++j)
                if (tables.mixes[j].pair == m.pair) {
                    // FindMix would never reach the second entry.
                    f.Problem(where + ".pair", "is already mixed by an earlier entry");
                    ok = false;
                    break;
                }
            if (ok) tables.mixes.push_back(m);
        }
    }

    // Handed over even when problems were found; the caller must look at the result before using
    // the tables.
    out = std::move(tables);
    return problems.size() == before;
}

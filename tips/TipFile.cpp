/*
 * Turns the tip file into a TipList, or refuses the file whole. LoadTips parses the JSON, checks
 * each entry against TipIds() and against the loaded art, and gathers what it finds in the
 * caller's problem list; the result reaches the caller only if that list did not grow. Find then
 * looks a tip up by its id. A moment without a tip in the file is no problem here: Find returns
 * null for it.
 */
#include "tips/TipFile.h"

#include <algorithm>
#include <set>

#include "content/JsonFields.h"
#include "engine/render/Sprite.h"

const Tip* TipList::Find(const std::string& id) const {
    // A linear search that points into `tips`, so the pointer goes stale once the list is changed
    // or replaced.
    for (const Tip& t : tips)
        if (t.id == id) return &t;
    return nullptr;
}

const std::vector<std::string>& TipIds() {
    static const std::vector<std::string> ids = {
        "first_move",  "line_bomb",     "area_bomb",     "crates",     "drops",
        "colour_bomb", "strong_crates", "locked_crates", "stones",     "jelly",
        "collect",     "moss",          "islands",       "crate_jelly"};
    return ids;
}

bool LoadTips(const std::string& path, TipList& out, std::vector<LoadProblem>& problems) {
    out = {};
    // The caller's vector may already hold problems from elsewhere, so success means that this
    // call added none, not that the vector is empty.
    const std::size_t before = problems.size();
    nlohmann::json doc;
    // An object of a list of flat objects; a sentence, not an essay.
    if (!JsonFields::ParseFile(path, doc, problems, {3, 64 * 1024, 1024, 100})) return false;
    JsonFields f(doc, path, "", problems);
    f.RejectUnknown({"title", "dismiss", "tips"});
    TipList list;
    f.String("title", list.title, true, false);
    f.String("dismiss", list.dismiss, true, false);
    if (!f.Has("tips") || !f["tips"].is_array()) {
        f.Problem("tips", f.Has("tips") ? "must be a list" : "missing");
    } else {
        const nlohmann::json& entries = f["tips"];
        std::set<std::string> seen;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string where = "tips[" + std::to_string(i) + "]";
            if (!entries[i].is_object()) {
                f.Problem(where, "must be an object");
                // Goes on with the next entry, so one run reports the faults of the whole list.
                continue;
            }
            JsonFields e(entries[i], path, where, problems);
            e.RejectUnknown({"id", "text", "picture"});
            Tip tip;
            if (e.String("id", tip.id, true, false)) {
                const auto& ids = TipIds();
                if (std::find(ids.begin(), ids.end(), tip.id) == ids.end())
                    e.Problem(e.Name("id"), "\"" + engine::json::PreviewText(tip.id) +
                                                "\" is no moment the game shows a tip at");
                else if (!seen.insert(tip.id).second)
                    e.Problem(e.Name("id"), "\"" + tip.id + "\" is listed twice");
            }
            e.String("text", tip.text, true, false);
            // Without the art loaded (a reader on its own) the name cannot be checked.
            if (e.String("picture", tip.picture, true, false) &&
                !engine::SpriteRegistry::all().empty() &&
                !engine::SpriteRegistry::Find(tip.picture))
                e.Problem(e.Name("picture"), "\"" + engine::json::PreviewText(tip.picture) +
                                                 "\" is no picture of the game's art");
            // Kept even if a field failed; the count below then drops the whole list.
            list.tips.push_back(std::move(tip));
        }
    }
    if (problems.size() != before) return false;
    out = std::move(list);
    return true;
}

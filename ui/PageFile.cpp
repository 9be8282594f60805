/*
 * Turns the page file into pages that point at panels already built, then checks that the set is
 * complete. LoadPageList tests the shape of the document first and gives up if that is wrong;
 * after that it goes page by page, so one bad entry costs only itself. HasGamePages is a separate
 * step to run on the resulting list. Both add to the caller's problem list and return false
 * instead of throwing for what they find wrong.
 */
#include "ui/PageFile.h"

#include <algorithm>

#include "content/JsonFields.h"
#include "engine/GameObject.h"

namespace {

// Other pages, such as "Pause", may set a time scale of 0.
const std::vector<std::string> kPlayPages{"Loading", "Field", "TargetIsReached"};
constexpr float kLeastPlayTimeScale = 0.1f;

// Bad entries are skipped one by one and the rest keep their order. A missing key is no problem
// and leaves `out` untouched. A panel listed twice is added twice.
void ReadPanels(JsonFields& f, const char* key, const std::vector<CPanel*>& panels,
                std::vector<engine::Ref<CPanel>>& out) {
    if (!f.Has(key)) return;
    const nlohmann::json& list = f[key];
    if (!list.is_array()) {
        f.Problem(f.Name(key), "expected a list of panel names");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string field = f.Name(key) + "[" + std::to_string(i) + "]";
        if (!list[i].is_string()) {
            f.Problem(field, "expected a panel name");
            continue;
        }
        const std::string name = list[i].get<std::string>();
        // Compares whole object names, case included, and takes the first match.
        auto it = std::find_if(panels.begin(), panels.end(),
                               [&](CPanel* p) { return p->gameObject()->name == name; });
        if (it == panels.end()) {
            f.Problem(field, "no panel named " + engine::json::Preview(nlohmann::json(name)));
            continue;
        }
        out.push_back(*it);
    }
}

}  // namespace

bool LoadPageList(const std::string& path, const std::vector<CPanel*>& panels,
                  std::vector<UIAssistant::Page>& pages, std::vector<LoadProblem>& problems) {
    // The list may already hold problems from other files, so the result depends on whether it
    // grew during this call.
    const std::size_t before = problems.size();
    nlohmann::json doc;
    // The deepest value is a page's panel list: file, pages, page, list.
    if (!JsonFields::ParseFile(path, doc, problems, {4, 1 << 20, 256, 1000})) return false;
    if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array()) {
        problems.push_back({path, "pages", "expected a list of pages"});
        return false;
    }
    JsonFields top(doc, path, "", problems);
    top.RejectUnknown({"pages"});
    const nlohmann::json& list = doc["pages"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string where = "pages[" + std::to_string(i) + "]";
        if (!list[i].is_object()) {
            problems.push_back({path, where, "expected a page"});
            continue;
        }
        JsonFields f(list[i], path, where, problems);
        f.RejectUnknown({"name", "panels", "ignoring_panels", "soundtrack", "default_page",
                         "setTimeScale", "timeScale"});
        UIAssistant::Page page;
        // A page without a usable name is dropped, because pages are found by name.
        if (!f.String("name", page.name, true, false)) continue;
        // `pages` is not cleared first, so names that were in it before the call count as taken
        // too.
        bool taken = std::any_of(pages.begin(), pages.end(),
                                 [&](const UIAssistant::Page& p) { return p.name == page.name; });
        if (taken) {
            f.Problem(f.Name("name"), "a page named " +
                                          engine::json::Preview(nlohmann::json(page.name)) +
                                          " comes earlier");
            continue;
        }
        ReadPanels(f, "panels", panels, page.panels);
        ReadPanels(f, "ignoring_panels", panels, page.ignoring_panels);
        f.String("soundtrack", page.soundtrack, false, false);
        f.Bool("default_page", page.default_page, false);
        f.Bool("setTimeScale", page.setTimeScale, false);
        f.Float("timeScale", page.timeScale, false, 0, 100, true);
        // Play waits on game time under these pages: stopping it would hang the level.
        if (page.setTimeScale && page.timeScale < kLeastPlayTimeScale &&
            std::count(kPlayPages.begin(), kPlayPages.end(), page.name)) {
            // A new page starts with a time scale of 1, so a value below 0.1 can only come from
            // the file. That makes the lookup of "timeScale" here valid; on a const json a missing
            // key would be undefined behaviour. For example, 0.05 on "Field" with setTimeScale on
            // is reported and becomes 1, while 0.1 passes.
            f.Problem(f.Name("timeScale"), "must be 0.1 to 100 on a page shown during play, is " +
                                               engine::json::Preview(list[i]["timeScale"]) +
                                               "; 1 is used");
            page.timeScale = 1;
        }
        pages.push_back(std::move(page));
    }
    return problems.size() == before;
}

const std::vector<std::string>& GamePageNames() {
    static const std::vector<std::string> names{
        "LevelList", "LevelSelectedPopup", "Loading", "Field", "Pause", "TargetIsReached",
        "YouWin",    "YouWinBestScore",    "YouLose"};
    return names;
}

// Goes on after the first gap, so one run reports everything: an empty list gives ten problems,
// nine for the names and one for the default page. Several default pages pass this check.
bool HasGamePages(const std::vector<UIAssistant::Page>& pages, const std::string& path,
                  std::vector<LoadProblem>& problems) {
    bool ok = true;
    for (const std::string& name : GamePageNames())
        if (std::none_of(pages.begin(), pages.end(),
                         [&](const UIAssistant::Page& p) { return p.name == name; })) {
            problems.push_back({path, "pages", "lacks the page \"" + name + "\""});
            ok = false;
        }
    if (std::none_of(pages.begin(), pages.end(),
                     [](const UIAssistant::Page& p) { return p.default_page; })) {
        problems.push_back({path, "pages", "has no page with \"default_page\": true"});
        ok = false;
    }
    return ok;
}

/*
 * Switches the interface between pages, each a named set of panels with optional music and time
 * scale. Start collects the panels and opens the default page; after that ShowPage does every
 * switch, whether called directly, through ShowPreviousPage or by operation name through Invoke. A
 * switch updates the panels first, then tells the onShowPage handlers, then sets music and time
 * scale.
 */
#include "ui/UIAssistant.h"

#include <algorithm>

#include "content/AudioAssistant.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"

UIAssistant* UIAssistant::main = nullptr;
UIAssistant::Action UIAssistant::onScreenResize;
engine::CallbackList<std::string> UIAssistant::onShowPage;

namespace {

engine::Vector2 CurrentScreenSize() {
    return {static_cast<float>(engine::Screen::width()),
            static_cast<float>(engine::Screen::height())};
}

bool Contains(const std::vector<engine::Ref<CPanel>>& list, const CPanel* panel) {
    return std::any_of(list.begin(), list.end(),
                       [panel](const engine::Ref<CPanel>& p) { return p.get() == panel; });
}

}  // namespace

void UIAssistant::Awake() {
    main = this;
    screenSize = CurrentScreenSize();
}

void UIAssistant::OnDestroy() {
    // Cleared only if it still points here, so destroying an older instance does not drop a newer
    // one.
    if (main == this) main = nullptr;
}

void UIAssistant::Start() {
    // Must come before the first page is shown, because ShowPage only touches panels in this list.
    ArraysConvertation();
    if (const Page* page = GetDefaultPage()) ShowPage(*page, true);
}

void UIAssistant::Update() {
    engine::Vector2 now = CurrentScreenSize();
    if (now == screenSize) return;
    // Stored before the handlers run, so each change of size is reported once.
    screenSize = now;
    onScreenResize();
}

// Rebuilds the list from this object's children and from the separate modules; clearing it first
// keeps a second call from adding panels twice.
void UIAssistant::ArraysConvertation() {
    panels.clear();
    for (CPanel* p : gameObject()->GetComponentsInChildren<CPanel>(true)) panels.push_back(p);
    for (const auto& module : UImodules)
        if (module)
            for (CPanel* p : module->GetComponentsInChildren<CPanel>(true)) panels.push_back(p);
}

// The first page marked as default wins; null if none is. The pointer goes into the page list, so
// it must not be kept across changes to that list.
const UIAssistant::Page* UIAssistant::GetDefaultPage() const {
    for (const Page& p : pages)
        if (p.default_page) return &p;
    return nullptr;
}

void UIAssistant::ShowPage(const Page& page, bool immediate) {
    // A request made while the panel animation counter is above zero is dropped, not queued.
    if (CPanel::uiAnimation > 0) return;
    if (currentPage == page.name) return;
    // A copy: a panel's hooks may change the page list while we go through it.
    const Page shown = page;
    previousPage = currentPage;
    currentPage = shown.name;

    // Copied for the same reason as the page; a reference that has become empty is skipped below.
    auto list = panels;
    for (const auto& ref : list) {
        CPanel* panel = ref.get();
        if (!panel) continue;
        // A listed panel is shown even if it is frozen. An unlisted one is hidden unless the page
        // ignores it or it is frozen, in which case it stays as it is.
        if (Contains(shown.panels, panel))
            panel->SetVisible(true, immediate);
        else if (!Contains(shown.ignoring_panels, panel) && !panel->freez)
            panel->SetVisible(false, immediate);
    }

    onShowPage(shown.name);

    // A soundtrack of "-" leaves the music alone, and a track that is already current is not
    // started again.
    if (shown.soundtrack != "-" && AudioAssistant::main &&
        shown.soundtrack != AudioAssistant::main->currentTrack)
        AudioAssistant::main->PlayMusic(shown.soundtrack);

    // A page that does not set the time scale keeps the one in force before it.
    if (shown.setTimeScale) engine::Time::setTimeScale(shown.timeScale);
}

const UIAssistant::Page* UIAssistant::FindPage(const std::string& page_name) const {
    for (const Page& p : pages)
        if (p.name == page_name) return &p;
    return nullptr;
}

// An unknown name is ignored and the current page stays.
void UIAssistant::ShowPage(const std::string& page_name, bool immediate) {
    if (const Page* p = FindPage(page_name)) ShowPage(*p, immediate);
}

// Going back also swaps the two names, so calls alternate: after Field and then Pause, the first
// returns to Field and the next to Pause.
void UIAssistant::ShowPreviousPage() {
    ShowPage(previousPage, false);
}

CPanel* UIAssistant::FindPanel(const std::string& panel_name) const {
    for (const auto& p : panels)
        if (p && p->gameObject()->name == panel_name) return p.get();
    return nullptr;
}

// Freezing only exempts a panel from being hidden by a page switch; SetPanelVisible and HideAll do
// not check it.
void UIAssistant::FreezPanel(const std::string& panel_name, bool value) {
    if (CPanel* p = FindPanel(panel_name)) p->freez = value;
}

void UIAssistant::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
    if (CPanel* p = FindPanel(panel_name)) p->SetVisible(visible, immediate);
}

// Hides the panels without changing currentPage or previousPage.
void UIAssistant::HideAll() {
    auto list = panels;
    for (const auto& p : list)
        if (p) p->SetVisible(false, false);
}

// Returns whether the operation is known, not whether it had an effect: ShowPage with an unknown
// page name still gives true.
bool UIAssistant::Invoke(std::string_view operation, const std::any& argument) {
    if (operation == "ShowPage") {
        // The argument must hold exactly the type asked for, so a std::string and a plain
        // character pointer are tried in turn.
        if (auto* name = std::any_cast<std::string>(&argument))
            ShowPage(*name);
        else if (auto* cname = std::any_cast<const char*>(&argument))
            ShowPage(std::string(*cname));
        return true;
    }
    if (operation == "ShowPreviousPage") {
        ShowPreviousPage();
        return true;
    }
    if (operation == "HideAll") {
        HideAll();
        return true;
    }
    return false;
}

#pragma once
// The interface's pages: named selections of panels, each with a soundtrack
// and a game time scale. Switches between them by name, tells the game when a
// page was shown (`onShowPage`) and when the screen changed size
// (`onScreenResize`).
//
// Pages and panels are content; the interface builder (InterfaceContent.h)
// makes them from assets/pages.json.

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "ui/CPanel.h"

class UIAssistant : public engine::ComponentOf<UIAssistant> {
  public:
    using Action = engine::CallbackList<>;

    struct Page {
        std::string name;
        std::vector<engine::Ref<CPanel>> panels;
        // Panels this page leaves as they are.
        std::vector<engine::Ref<CPanel>> ignoring_panels;
        // Music track to play; "-" keeps what is playing.
        std::string soundtrack = "-";
        bool default_page = false;
        bool setTimeScale = true;
        float timeScale = 1;
    };

    static UIAssistant* main;
    static Action onScreenResize;
    static engine::CallbackList<std::string> onShowPage;

    // Further subtrees whose panels are managed besides this object's own.
    std::vector<engine::Ref<engine::GameObject>> UImodules;
    engine::Vector2 screenSize;
    std::vector<engine::Ref<CPanel>> panels;
    std::vector<Page> pages;
    // Empty while no page was shown.
    std::string currentPage;
    std::string previousPage;

    void ArraysConvertation();
    const Page* GetDefaultPage() const;
    // The page of that name, or null.
    const Page* FindPage(const std::string& page_name) const;

    void ShowPage(const Page& page, bool immediate);
    void ShowPage(const std::string& page_name, bool immediate = false);
    void ShowPreviousPage();
    const std::string& GetCurrentPage() const { return currentPage; }
    void FreezPanel(const std::string& panel_name, bool value);
    void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate);
    void HideAll();

    // Interface controls bind to ShowPage (with the page name), ShowPreviousPage and HideAll.
    bool Invoke(std::string_view operation, const std::any& argument) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    CPanel* FindPanel(const std::string& panel_name) const;
};

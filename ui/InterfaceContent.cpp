#include "ui/InterfaceContent.h"

#include <functional>
#include <utility>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "ui/PageFile.h"
#include "ui/PanelBuilders.h"
#include "ui/UIAssistant.h"

namespace {

using Builder = std::function<CPanel*(engine::GameObject*)>;

const std::vector<std::pair<std::string, Builder>>& Builders() {
    static const std::vector<std::pair<std::string, Builder>> list = {
        {"LevelList", panels::LevelList},
        {"Field", panels::Field},
        {"TargetIsReached", panels::TargetIsReached},
        {"Dim", panels::Dim},
        {"LevelSelectedPopup", panels::LevelSelectedPopup},
        {"Pause", panels::Pause},
        {"YouWin", panels::YouWin},
        {"YouWinBestScore", panels::YouWinBestScore},
        {"YouLose", panels::YouLose},
        {"Loading", panels::Loading},
    };
    return list;
}

}  // namespace

const std::vector<std::string>& InterfacePanelNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& b : Builders()) n.push_back(b.first);
        return n;
    }();
    return names;
}

UIAssistant* BuildInterface(engine::Scene& scene, const std::string& pagesPath,
                            std::vector<LoadProblem>& problems) {
    if (!scene.FindObjectOfType<engine::EventSystem>(true))
        scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();

    // Built switched off, so that every component wakes with its settings in place.
    engine::GameObject* root = scene.CreateObject("UIAssistant");
    root->SetActive(false);
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<UIAssistant>();

    std::vector<CPanel*> built;
    for (const auto& [name, build] : Builders()) built.push_back(build(root));
    // Over the map's overlay; the map opens and closes it itself.
    panels::ExitConfirm(root);

    // Every panel shows the map's exit button only when it is the map's own overlay.
    engine::GameObject* exit = root->Find("LevelList/TopBar/ExitButton");
    for (CPanel* p : built) p->exitLvlMapBtn = exit;

    LoadPageList(pagesPath, built, ui->pages, problems);
    root->SetActive(true);
    return ui;
}

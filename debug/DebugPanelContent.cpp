#include "debug/DebugPanelContent.h"

#include <string>

#include "debug/DebugPanel.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

constexpr int kFontSize = 18;
constexpr float kRowHeight = 34;
constexpr float kButtonWidth = 96;
constexpr int kControlCount = 6;
// Behind the rows of buttons: opaque, so no text of the game shows through a label.
constexpr Color kHeaderColor{0.12f, 0.13f, 0.16f, 1};

RectTransform* Rect(GameObject* o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                    Vector2 position, Vector2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

engine::Text* Label(GameObject* o, const std::string& text, engine::TextAnchor align) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = kFontSize;
    t->alignment = align;
    return t;
}

// A flat button (its colour says its state) with its label in a child that fills it.
engine::Button* MakeButton(engine::Scene& scene, GameObject* o, const std::string& label,
                           Color color = Color::white()) {
    o->AddComponent<engine::Image>()->color = color;
    auto* b = o->AddComponent<engine::Button>();
    GameObject* text = scene.CreateObject("Label", o);
    text->AddComponent<RectTransform>()->Stretch();
    Label(text, label, engine::TextAnchor::MiddleCenter)->color = Color::black();
    return b;
}

// The control buttons share their row evenly, so all of them fit in any width.
engine::Button* ControlButton(engine::Scene& scene, GameObject* row, const std::string& name,
                              int index) {
    GameObject* o = scene.CreateObject(name, row);
    const float left = static_cast<float>(index) / kControlCount;
    const float right = static_cast<float>(index + 1) / kControlCount;
    Rect(o, {left, 0.5f}, {right, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-4, kRowHeight - 4});
    return MakeButton(scene, o, name);
}

}  // namespace

DebugPanel* BuildDebugPanel(engine::Scene& scene) {
    GameObject* root = scene.CreateObject("DebugPanel");
    // Built inactive so that the panel wakes with every reference in place.
    root->SetActive(false);
    root->AddComponent<engine::Canvas>()->sortingOrder = 1000;

    // Templates.
    GameObject* lineT = scene.CreateTemplate("DebugLine");
    Rect(lineT, {0, 1}, {1, 1}, {0, 1}, {8, 0}, {-16, 26});
    Label(lineT, "", engine::TextAnchor::UpperLeft);

    GameObject* delegateT = scene.CreateTemplate("DebugCommand");
    Rect(delegateT, {0, 1}, {0, 1}, {0, 1}, {8, 0}, {280, kRowHeight});
    MakeButton(scene, delegateT, "", Color(0.75f, 0.85f, 1, 1));

    // The panel's relayout places the category buttons in rows from the top left.
    GameObject* categoryT = scene.CreateTemplate("DebugCategory");
    Rect(categoryT, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {110, kRowHeight - 4});
    MakeButton(scene, categoryT, "");

    // The see-through part.
    GameObject* body = scene.CreateObject("Body", root);
    Rect(body, {0, 0.3f}, {0.8f, 1}, {0, 1}, {0, 0}, {0, 0});
    auto* group = body->AddComponent<engine::CanvasGroup>();
    auto* bg = body->AddComponent<engine::Image>();
    bg->sprite = "panel";
    bg->type = engine::ImageType::Sliced;
    // Dark enough that the lines read over the game's own texts; a locked
    // panel drops it and leaves the board undimmed.
    bg->color = Color(0, 0, 0, 0.7f);

    // The control row and the category rows below it are one opaque band
    // across the top; the relayout sizes the category rows and starts the
    // lines under them.
    GameObject* control = scene.CreateObject("ControlPanel", body);
    Rect(control, {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, kRowHeight + 4});
    control->AddComponent<engine::Image>()->color = kHeaderColor;
    engine::Button* lock = ControlButton(scene, control, "Lock", 0);
    engine::Button* clear = ControlButton(scene, control, "Clear", 1);
    engine::Button* deflog = ControlButton(scene, control, "DefLog", 2);
    engine::Button* showAll = ControlButton(scene, control, "Show all", 3);
    engine::Button* hideAll = ControlButton(scene, control, "Hide all", 4);
    engine::Button* close = ControlButton(scene, control, "Close", 5);

    GameObject* categoriesRow = scene.CreateObject("Categories", body);
    Rect(categoriesRow, {0, 1}, {1, 1}, {0, 1}, {0, -4 - kRowHeight}, {0, kRowHeight});
    categoriesRow->AddComponent<engine::Image>()->color = kHeaderColor;

    GameObject* log = scene.CreateObject("Log", body);
    Rect(log, {0, 0}, {1, 1}, {0, 1}, {0, -8 - 2 * kRowHeight}, {0, -8 - 2 * kRowHeight});

    // Outside the group, so it still takes touches while the body lets them through.
    GameObject* unlockPanel = scene.CreateObject("UnlockPanel", root);
    Rect(unlockPanel, {0, 1}, {0, 1}, {0, 1}, {4, -4}, {kButtonWidth, kRowHeight});
    GameObject* unlockObject = scene.CreateObject("Unlock", unlockPanel);
    unlockObject->AddComponent<RectTransform>()->Stretch();
    engine::Button* unlock = MakeButton(scene, unlockObject, "Debug");

    auto* panel = root->AddComponent<DebugPanel>();
    panel->messageTemplate = lineT;
    panel->delegateTemplate = delegateT;
    panel->categoryTemplate = categoryT;
    panel->logContent = log;
    panel->categoryContent = categoriesRow;
    panel->controlPanel = control;
    panel->lockButton = lock;
    panel->unlockButton = unlock;
    panel->clearButton = clear;
    panel->deflogButton = deflog;
    panel->showAllButton = showAll;
    panel->hideAllButton = hideAll;
    panel->closeButton = close;
    panel->group = group;
    panel->unlockPanel = unlockPanel;
    root->SetActive(true);
    return panel;
}

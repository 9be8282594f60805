/*
 * Builds an interface scene by hand and drives it frame by frame. The constructor first resets the
 * engine and interface statics, which outlive a scene and would carry state from one test into the
 * next, then makes an inactive root with the assistant on it. Pages look their panels up by name
 * under that root, so make the panels first, then the pages, and call Start last.
 */
#include "game/ui/UiScene.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ScoreBar.h"

UiScene::UiScene() {
    engine::Time::Reset();
    engine::Screen::Reset();
    engine::Input::Reset();
    engine::Log::SetEcho(false);
    CPanel::uiAnimation = 0;
    UIAssistant::main = nullptr;
    UIAssistant::onScreenResize.Reset();
    UIAssistant::onShowPage.Reset();
    ScoreBar::onStarGet.Reset();
    root = scene.CreateObject("UIAssistant");
    root->SetActive(false);
    ui = root->AddComponent<UIAssistant>();
}

UiScene::~UiScene() {
    engine::Log::SetEcho(true);
}

CPanel* UiScene::Panel(const std::string& name, float showLength, float hideLength) {
    engine::GameObject* o = scene.CreateObject(name, root);
    o->SetActive(false);
    o->AddComponent<engine::CanvasGroup>();
    auto* player = o->AddComponent<engine::AnimationPlayer>();
    auto* panel = o->AddComponent<CPanel>();
    // Without a clip the panel's show name is left as it was, so it has no fade to wait for.
    if (showLength > 0) {
        engine::AnimationClip in("In");
        in.SetCurve("", engine::AnimProperty::GroupAlpha, {{0, 0}, {showLength, 1}});
        player->AddClip(in);
        panel->show = "In";
    }
    if (hideLength > 0) {
        engine::AnimationClip out("Out");
        out.SetCurve("", engine::AnimProperty::GroupAlpha, {{0, 1}, {hideLength, 0}});
        player->AddClip(out);
        panel->hide = "Out";
    }
    return panel;
}

CPanel* UiScene::Find(const std::string& name) const {
    engine::GameObject* o = root->Find(name);
    return o ? o->GetComponent<CPanel>() : nullptr;
}

UIAssistant::Page& UiScene::Page(const std::string& name, const std::vector<std::string>& panels,
                                 const std::vector<std::string>& ignoring) {
    UIAssistant::Page p;
    p.name = name;
    for (const auto& n : panels) p.panels.push_back(Find(n));
    for (const auto& n : ignoring) p.ignoring_panels.push_back(Find(n));
    ui->pages.push_back(p);
    return ui->pages.back();
}

void UiScene::Start() {
    root->SetActive(true);
    Step();
}

void UiScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Input::BeginFrame();
        scene.Update(dt);
    }
}

void UiScene::StepSeconds(float seconds) {
    // Rounds up to whole frames. The small allowance absorbs float error, so 0.5 seconds at 1/60
    // gives 30 frames and not 31.
    Step(static_cast<int>(std::ceil(seconds / dt - 1e-3f)));
}

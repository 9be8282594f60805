#pragma once
// A bare scene for interface tests: the interface statics back at their start
// values, panels made by hand with clips of a chosen length, frames stepped
// with a fixed real-time dt.

#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "ui/CPanel.h"
#include "ui/UIAssistant.h"

class UiScene {
  public:
    UiScene();
    ~UiScene();

    engine::Scene scene;
    // The assistant's object; panels go under it.
    engine::GameObject* root = nullptr;
    UIAssistant* ui = nullptr;
    float dt = 1.0f / 60.0f;

    // A panel, built inactive, with a fade-in clip "In" and a fade-out clip
    // "Out" of the given lengths (0: no clip of that kind).
    CPanel* Panel(const std::string& name, float showLength = 0, float hideLength = 0);
    // A page of the named panels.
    UIAssistant::Page& Page(const std::string& name, const std::vector<std::string>& panels,
                            const std::vector<std::string>& ignoring = {});
    CPanel* Find(const std::string& name) const;

    // Activates the assistant: the next frame collects the panels and shows the default page.
    void Start();
    void Step(int frames = 1);
    void StepSeconds(float seconds);
};

#pragma once
// Builds the whole interface: one canvas (720 x 1280 reference, portrait) on
// the object "UIAssistant", which carries the page manager; every panel the
// pages can name; the pages read from assets/pages.json; and an event system
// when the scene has none.
//
// The app calls it once, after the other managers exist (their objects are
// found by name when a button is clicked: "SessionAssistant", "AudioAssistant",
// "LevelMap"), and before the first frame; on that frame the assistant
// collects the panels and shows the default page at once.

#include <string>
#include <vector>

#include "content/LoadProblem.h"

namespace engine {
class Scene;
}
class UIAssistant;

// The names of the panels the interface has, in drawing order (back to front).
const std::vector<std::string>& InterfacePanelNames();

// Builds the interface; problems of the page list are added to `problems` (and
// the pages that could be read are used).
UIAssistant* BuildInterface(engine::Scene& scene, const std::string& pagesPath,
                            std::vector<LoadProblem>& problems);

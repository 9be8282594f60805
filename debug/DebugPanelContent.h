#pragma once
// The debug panel's look, made from interface elements: a canvas of its own
// drawn over every page, the control row, the category row, the list of lines
// and command buttons, and the unlock button that stays usable while the rest
// of the panel is see-through.

namespace engine {
class Scene;
}
class DebugPanel;

// Makes the panel (its settings at their defaults) and returns it, set up.
DebugPanel* BuildDebugPanel(engine::Scene& scene);

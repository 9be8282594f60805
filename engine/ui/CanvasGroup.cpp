/*
 * Combines group settings by walking from an object up through its parents and folding each
 * enabled group into a running result. With no groups the results are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
template <class F>
void ForGroups(const GameObject* o, F f) {
    for (; o; o = o->parent())
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped before its ignoreParentGroups is read, so it cannot end
            // the walk.
            if (!g->enabled()) continue;
            f(*g);
            // The group that stops the walk has already been counted itself.
            if (g->ignoreParentGroups) return;
        }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* o) {
    float a = 1;
    ForGroups(o, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* o) {
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* o) {
    bool on = true;
    ForGroups(o, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine

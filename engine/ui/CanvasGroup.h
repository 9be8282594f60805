#pragma once
// Fades, locks or lets clicks through a whole interface subtree. Groups nest:
// alpha multiplies, and any group that is not interactable or does not block
// raycasts switches that off for everything below it.

#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public ComponentOf<CanvasGroup> {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group on the object and above it.
    static float EffectiveAlpha(const GameObject* o);
    static bool EffectiveInteractable(const GameObject* o);
    static bool EffectiveBlocksRaycasts(const GameObject* o);
};

}  // namespace engine

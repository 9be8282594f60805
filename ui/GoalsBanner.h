#pragma once
// A short band over the board as a level starts: its number and what it asks
// (the goals' icons and counts). It slides in, stays a moment and slides on,
// on real time, taking no touch; the first-move hand waits for it, a card
// comes over it.
// Built only where the cards are, so a self-playing game never shows it.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class GoalsBanner : public engine::ComponentOf<GoalsBanner> {
  public:
    static GoalsBanner* main;
    // How long the band is on screen, in seconds, its slides included.
    static constexpr double seconds = 2.2;
    // The band and its title; set by BuildGoalsBanner.
    engine::Ref<engine::GameObject> band;
    engine::Ref<engine::Text> title;

    bool Showing() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Ref<engine::GameObject> board_;
    double since_ = 0;
};

// The banner as the last child of the interface root so far, hidden.
GoalsBanner* BuildGoalsBanner(engine::GameObject* interfaceRoot);

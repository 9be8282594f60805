#pragma once
// Plays the game by itself through the same input the player gives: it taps
// the current level's button on the map, presses the popup's start button,
// and drags chips of a move the session's search offers towards their
// neighbour. The press and drag are injected into the engine's input state
// before the board input and the interface read it (the autoplayer's object
// is created first, so it updates first).

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace app {

struct LevelOutcome {
    int level = 0;
    bool won = false;
    int score = 0;
    int stars = 0;
    int movesLeft = 0;
    std::string Line() const;
};

class Autoplayer : public engine::ComponentOf<Autoplayer> {
  public:
    // Stop after the first outcome (and ask the application to quit).
    bool oneLevel = false;
    // Frames to wait between gestures, so a press is seen on its own frame.
    int gap = 2;

    std::vector<LevelOutcome> outcomes;

    void Awake() override;
    void Update() override;

  private:
    enum class Gesture { None, Press, Drag, Release };
    void Begin(engine::Vector2 from, engine::Vector2 to, int holdFrames);
    bool Gesturing();
    void OnPage(const std::string& page);
    bool TapLevelButton();
    bool PressStart();
    bool PlayMove();

    std::string page_;
    int wait_ = 0;
    int quitIn_ = 0;  // frames left before a one-level run quits
    Gesture gesture_ = Gesture::None;
    engine::Vector2 from_, to_;
    int step_ = 0, steps_ = 0;
    int movesAtEnd_ = -1;
    int level_ = 0;
};

}  // namespace app

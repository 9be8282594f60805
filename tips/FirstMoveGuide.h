#pragma once
// The first levels' first move, shown on the board itself: the rest of the
// board is dimmed, a hand swaps the two chips over and over, a line says what
// to do, and the session takes only that swap (`SessionAssistant::guidedMove`)
// until the player has made it. Once made on a level it is stored in the
// profile ("Profile_tips", as "first_move_<level>") and that level starts
// without it. It draws no random numbers; built only where the cards are, so
// a self-playing game never meets it.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "session/Move.h"

namespace engine {
class GameObject;
}

class FirstMoveGuide : public engine::ComponentOf<FirstMoveGuide> {
  public:
    static FirstMoveGuide* main;
    // The levels that show their first move.
    static constexpr int lastGuidedLevel = 3;
    // The line shown with the hand; set by the scene before the object wakes.
    std::string caption;

    FirstMoveGuide() = default;
    explicit FirstMoveGuide(std::string line) : caption(std::move(line)) {}

    // The profile's record that the first move of `level` was made.
    static std::string SeenId(int level);
    // Whether the hand is on the board.
    bool Showing() const { return static_cast<bool>(hand_); }
    // The move shown, while it is.
    const Move* Shown() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool Due() const;
    void Show(const Move& move);
    void Follow();
    void Clear();
    engine::Ref<engine::GameObject> board_;    // the board the guide was decided for
    engine::Ref<engine::GameObject> overlay_;  // the dimmed cells, the hand and the line
    engine::Ref<engine::GameObject> hand_;
    Move move_;
    int level_ = 0;
    int movesBefore_ = 0;
    double since_ = 0;
    // Real time at which the new board was first seen in play; -1 before.
    double inPlaySince_ = -1;
};

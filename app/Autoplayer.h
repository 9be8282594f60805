#pragma once
// Plays the game by itself through the same input the player gives: it taps
// the current level's button on the map, presses the popup's start button,
// and, once the board has come to rest with no match waiting, drags the chip
// of a move that the session's search offers and the bot's policy picks
// towards its neighbour. The press and drag are injected into the engine's
// input state before the board input and the interface read it (the
// autoplayer's object is created first, so it updates first).
//
// With a script (a replay) it makes the scripted moves at their frames
// instead of choosing, and notes what the board was like at each.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/Side.h"
#include "board/int2.h"
#include "bot/BoardWatch.h"
#include "bot/BoosterUse.h"
#include "bot/BotMove.h"
#include "bot/BotPolicy.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace app {

struct LevelOutcome {
    int level = 0;
    bool won = false;
    int score = 0;
    int stars = 0;
    int movesLeft = 0;
    // What a lost level fell short on, as the session's result has it.
    int pointsShort = 0;
    int cratesLeft = 0;
    int dropsLeft = 0;
    int jellyLeft = 0;
    int ordersLeft = 0;
    int mossLeft = 0;
    // Boosters used in the game, by `BoosterIndex`.
    std::array<int, 3> boostersUsed{};
    // " boosters hammer 1 swap 0 moves 1" after the outcome, when any was used.
    std::string Line() const;
};

class Autoplayer : public engine::ComponentOf<Autoplayer> {
  public:
    // Stop after the first outcome (and ask the application to quit).
    bool oneLevel = false;
    // Frames to wait between gestures, so a press is seen on its own frame.
    int gap = 2;
    BotSettings bot;
    // Moves to make instead of choosing (a replay); null to choose.
    const std::vector<BotMove>* script = nullptr;

    std::vector<LevelOutcome> outcomes;
    // Every move begun on the board, in order.
    std::vector<BotMove> moves;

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
    bool Drag(int2 cell, Side direction);
    // Notes a booster's use and presses its button; a board booster's touch
    // of the board follows once the press is done.
    bool UseBooster(Booster booster, int2 cell, Side direction);
    // Whether the lost page's offer of moves is to be taken.
    bool TakesExtraMoves() const;
    void NoteMove(int2 cell, Side direction, const std::string& booster);

    std::string page_;
    int wait_ = 0;
    int quitIn_ = 0;  // frames left before a one-level run quits
    Gesture gesture_ = Gesture::None;
    engine::Vector2 from_, to_;
    int step_ = 0, steps_ = 0;
    int movesAtEnd_ = -1;
    int level_ = 0;
    std::size_t scriptNext_ = 0;
    BoardWatch watch_;
    // The touch of the board a picked booster waits for.
    std::optional<BoosterPlan> boardTouch_;
    // The lost page was left for five moves more, not for the map.
    bool playsOn_ = false;
};

}  // namespace app

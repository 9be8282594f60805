#pragma once
// The first-time player's tips: the first time a level shows something new
// (the first level, a level with crates or drops, a bomb made for the first
// time), a card explains it, and the board waits until the player dismisses
// it with a tap or the back key. While it is open the session takes no swap,
// shows no hint and game time stands still; the card draws nothing from the
// rules' random stream, so the rules go on afterwards as they would have.
// Which tips were seen is kept in the profile ("Clear Data" forgets them).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "tips/TipCard.h"
#include "tips/TipFile.h"

class Chip;

class TipAssistant : public engine::ComponentOf<TipAssistant> {
  public:
    static TipAssistant* main;
    // Set by the scene before the object wakes.
    TipList list;
    TipCard card;

    TipAssistant() = default;
    TipAssistant(TipList tips, TipCard built) : list(std::move(tips)), card(built) {}

    // The id of the tip on screen, or empty.
    const std::string& Showing() const { return showing_; }
    // Asks for the tip of that moment, unless the player has seen it; it
    // shows as soon as the board is in play and no other card is open.
    void Due(const std::string& id);
    // Closes the card and stores the tip as seen.
    void Dismiss();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(const Tip& tip);
    // Closes the card; the board goes on.
    void Close();
    bool BoardInPlay() const;
    // A drop that has come into view over the cells, or null.
    static const Chip* DropInView();
    // Keeps the drops card's window off the drop it explains.
    void ClearTheDrop();
    std::string showing_;
    std::vector<std::string> due_;
    float savedTimeScale_ = 1;
    // The board whose level-start tips were asked for.
    engine::Ref<engine::GameObject> checkedBoard_;
    // Real time at which the new board was first seen in play; -1 before.
    double inPlaySince_ = -1;
    // The board's level has drops, and none has come into view yet.
    bool awaitingDrop_ = false;
};

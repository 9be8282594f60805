// The end of a level: won, won with a new best score, lost.

#include "ui/AndroidBackButton.h"
#include "ui/BoostersEarnedLabel.h"
#include "ui/DefaultButton.h"
#include "ui/ExtraMovesOffer.h"
#include "ui/GoalsLeftLabel.h"
#include "ui/LinearAnimatior.h"
#include "ui/PanelBuilders.h"
#include "ui/PanelClips.h"
#include "ui/ScoreCountUp.h"
#include "ui/UiKit.h"

using engine::GameObject;
using namespace uikit;

namespace panels {

namespace {

// NewBest counts as won: it takes the whole layout of Won and adds one pulsing line.
enum class Outcome { Won, NewBest, Lost };

constexpr engine::Color kMissing{0.80f, 0.16f, 0.12f, 1};

// Builds the window for all three outcomes. Heights are offsets from the window's centre, so the
// taller lost window moves its upper items up by extra / 2 and its button row down by as much.
CPanel* Result(GameObject* root, const std::string& name, Outcome outcome) {
    CPanel* panel = NewPanel(root, name);
    const bool won = outcome != Outcome::Lost;
    // A lost level's window has a row more, for the offer of moves.
    const float extra = won ? 0 : 130;
    // The height is 720 when won and 850 when lost, which gives 65 more units above the centre and
    // 65 below.
    GameObject* window = Window(panel->gameObject(), "Window", {600, 720 + extra},
                                won ? "Level complete!" : "Out of moves");
    StarRow(window, {0, 178 + extra / 2}, true);

    // The line's height needs no share of extra, which is 0 for every won outcome.
    if (outcome == Outcome::NewBest) {
        engine::Text* best = Label(window, "NewBest", "New best score!", {0, 76}, 36, kGold, true);
        auto* pulse = best->gameObject()->AddComponent<LinearAnimatior>();
        pulse->sizeX = pulse->sizeY = true;
        pulse->sizeXampl = pulse->sizeYampl = 0.06f;
        pulse->sizeXfreq = pulse->sizeYfreq = 5;
    }
    Label(window, "ScoreCaption", "Score", {0, 24 + extra / 2}, kCaptionSize + 2, kInkSoft, true);
    // ScoreCountUp looks for the Text on its own object, so it is added to the label's object and
    // not to the window.
    Label(window, "Score", "0", {0, -30 + extra / 2}, 64, kInk, true)
        ->gameObject()
        ->AddComponent<ScoreCountUp>();
    if (won) {
        GameObject* earned = Element(window, "BoostersEarned", {0.5f, 0.5f}, {0, -104}, {560, 44});
        AddText(earned, "", kCaptionSize + 4, kGold, true);
        earned->AddComponent<BoostersEarnedLabel>();
    }
    if (!won) {
        // The {first} in the template is tied to the word FirstStarScore; the plain "Target" is
        // the text the label is created with.
        Dina(Label(window, "Target", "Target", {0, -96 + extra / 2}, kCaptionSize + 2, kInkSoft,
                   true),
             "Target {first}", {{"first", "FirstStarScore"}});
        // What was missing, in the page's largest type after its title.
        GameObject* left =
            Element(window, "GoalsLeft", {0.5f, 0.5f}, {0, 86 + extra / 2}, {560, 70});
        AddText(left, "", 46, kMissing, true);
        left->AddComponent<GoalsLeftLabel>();
    }

    // The row lies at -224 when won and at -289 when lost. The offer of moves, 130 above the row,
    // then stands at -159, in the room the taller window gained.
    const float row = -224 - extra / 2;
    // Won has three buttons in the row and lost has two, hence the two x positions. With Next at
    // 112 and 240 wide, the won row spans -248 to 232 with gaps of 16; the lost row spans -202 to
    // 200 with a gap of 18. A changed width needs new positions for its neighbours.
    engine::Button* home = IconButton(window, "HomeButton", "icon_home", {0.5f, 0.5f},
                                      {won ? -196.0f : -150.0f, row}, 104);
    Bind(home, "SessionAssistant", "Quit");
    home->gameObject()->AddComponent<AndroidBackButton>();
    if (won) {
        Bind(IconButton(window, "RestartButton", "icon_restart", {0.5f, 0.5f}, {-76, row}, 104),
             "SessionAssistant", "RestartLevel");
        engine::Button* next =
            TextButton(window, "NextButton", "Next", "button", {112, row}, {240, 108});
        Bind(next, "SessionAssistant", "PlayNextLevel");
        next->gameObject()->AddComponent<DefaultButton>();
    } else {
        engine::Button* retry =
            TextButton(window, "RetryButton", "Try again", "button", {60, row}, {280, 108});
        Bind(retry, "SessionAssistant", "RestartLevel");
        retry->gameObject()->AddComponent<DefaultButton>();
        // The level goes on from where it stopped: offered once, to a player with one.
        engine::Button* more = TextButton(window, "ExtraMovesButton", "+5 moves", "button_blue",
                                          {0, row + 130}, {400, 104});
        Bind(more, "SessionAssistant", "TakeExtraMoves");
        // The component goes on the window and is handed the button's object, so switching the
        // button off would not switch off the component with it.
        window->AddComponent<ExtraMovesOffer>()->button = more->gameObject();
    }
    panelclips::Pop(panel);
    return panel;
}

}  // namespace

CPanel* YouWin(GameObject* root) {
    return Result(root, "YouWin", Outcome::Won);
}

CPanel* YouWinBestScore(GameObject* root) {
    return Result(root, "YouWinBestScore", Outcome::NewBest);
}

CPanel* YouLose(GameObject* root) {
    return Result(root, "YouLose", Outcome::Lost);
}

}  // namespace panels

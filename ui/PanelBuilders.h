#pragma once
// The builders of the interface's panels, one per panel name. Each makes its
// panel, inactive, as the last child of `root` (later panels draw on top).

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "ui/CPanel.h"
#include "ui/DinaLabel.h"
#include "ui/StarType.h"

namespace panels {

// A panel covering the whole canvas, switched off, with nothing on it yet.
CPanel* NewPanel(engine::GameObject* root, const std::string& name);
// Fills the text of a label made by uikit::Label (and its shadow) from the
// template; `update` refreshes it five times a second.
void Dina(engine::Text* text, const std::string& pattern, std::vector<DinaLabel::Mask> masks,
          bool update = false);
// Three stars side by side, the middle one higher and bigger, filled from the
// session's score or from the stored best.
void StarRow(engine::GameObject* parent, engine::Vector2 position, bool fromCurrentScore);
// The icons of the level's goals with their numbers: what the level asks, or
// (`live`) what is left of the board's goals, counting down as play goes.
void GoalIcons(engine::GameObject* parent, engine::Vector2 position, bool live);

// Menus: the map's overlay, the loading screen, the dimmer under popups, the
// selected level's popup; and the quit confirmation, which is not a panel:
// the map opens and closes it by itself.
CPanel* LevelList(engine::GameObject* root);
CPanel* Loading(engine::GameObject* root);
CPanel* Dim(engine::GameObject* root);
CPanel* LevelSelectedPopup(engine::GameObject* root);
engine::GameObject* ExitConfirm(engine::GameObject* root);

// Play: the bars around the board, the target banner, the pause window.
CPanel* Field(engine::GameObject* root);
CPanel* TargetIsReached(engine::GameObject* root);
CPanel* Pause(engine::GameObject* root);

// Results.
CPanel* YouWin(engine::GameObject* root);
CPanel* YouWinBestScore(engine::GameObject* root);
CPanel* YouLose(engine::GameObject* root);

}  // namespace panels
